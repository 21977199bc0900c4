#!/bin/sh
# wine_server.sh start|stop PREFIX: one Wine server for a whole test run, so that each
# program started under Wine finds it running instead of paying for a cold start.
# start makes the prefix if it is new and leaves the server's pid in PREFIX/server.pid;
# stop ends that server and every Wine process of the prefix (Wine's services too),
# and waits until the process of that pid has gone.
set -eu
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all
pid_file="$prefix/server.pid"
case $1 in
start)
    mkdir -p "$prefix"
    # A server left by a run that was cut short, or still ending after the last run,
    # would keep a new one from starting: it is ended, and waited for.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    start_server() {
        # -f: stays in the foreground, so $! is the server itself; -p: persistent, it
        # does not end when the last program has gone.
        setsid wineserver -f -p </dev/null >/dev/null 2>&1 &
        echo $! >"$pid_file"
    }
    start_server
    # Makes the prefix on the first run and waits until it is ready. A prefix whose
    # making was cut short fails here: it is made again, once.
    if ! wineboot -i </dev/null >/dev/null 2>&1; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        find "$prefix" -mindepth 1 -delete
        start_server
        wineboot -i </dev/null >/dev/null 2>&1
    fi
    ;;
stop)
    [ -f "$pid_file" ] || exit 0
    pid=$(cat "$pid_file")
    rm -f "$pid_file"
    kill -0 "$pid" 2>/dev/null || exit 0
    # -k: the server ends its programs, then itself.
    wineserver -k 2>/dev/null || kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    ;;
esac
