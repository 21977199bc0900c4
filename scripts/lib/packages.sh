# Sourced by the install scripts: collect what is missing with `need`, then install it all
# from Debian's packages with `install_missing`, which does nothing when nothing is.

missing=""

need() {  # need <command, or an absolute path of a file> <package>
    case "$1" in
        /*) [ -e "$1" ] || missing="$missing $2" ;;
        *) command -v "$1" >/dev/null 2>&1 || missing="$missing $2" ;;
    esac
}

install_missing() {
    [ -n "$missing" ] || return 0
    echo "installing:$missing"
    sudo_if_needed=""
    [ "$(id -u)" -eq 0 ] || sudo_if_needed="sudo"
    $sudo_if_needed apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo_if_needed apt-get install -y -q $missing
}
