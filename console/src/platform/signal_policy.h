// The signal policy that every host follows: what an interrupt key or a request to end
// does, given what the program is doing when it comes. The host only reports what
// happens (a signal came, a call waits, a statement holds the signals, the end began)
// and does what the answer says: note it, cut the call short, or end the process at once.
//
// The rules:
//   - a signal is noted, and the program takes it at its statement's end;
//   - a second one while the program computes outside any statement ends the process at
//     once, as the program would never come to take the first;
//   - one while the program's end waits for a handle ends the process at once;
//   - after a signal, a read stops and a write hands over only what its handle takes at
//     once; in the end, what the handle does not take at once is given up, or ends the
//     process when a signal came during the end;
//   - a request to end ends the process by itself, once its pending output is handed over.
//
// The state is one lock-free atomic word, so that a signal handler, a thread of the host
// and the program's thread may all act on it at any moment (async-signal-safe).
#pragma once

#include <atomic>
#include <cstdint>

namespace console::platform {

// A signal as a host names it: a code of its own (never 0) and whether it is the
// interrupt key; anything else is a request to end.
struct policy_signal {
    std::uint8_t code = 0;
    bool interrupt = false;

    constexpr bool none() const { return code == 0; }
    friend constexpr bool operator==(policy_signal, policy_signal) = default;
};

// What the host does with a signal that has just come.
enum class arrival : std::uint8_t {
    note,                // the program takes it later: nothing more to do
    note_and_cut_short,  // the program waits in a call: cut it short, so that it acts
    drop,                // one is noted already, which the program acts on as if alone
    end_at_once,         // the program cannot act on it: end the process by it now
};

// How the next read or write may go.
enum class transfer_rule : std::uint8_t {
    may_wait,             // wait for the handle as long as it takes
    stop,                 // do not make the call: it stops (interrupted)
    only_now_or_stop,     // only what the handle takes at once; if nothing, it stops
    only_now_or_give_up,  // only what the handle takes at once; if nothing, it fails
    only_now_or_end,      // only what the handle takes at once; if nothing, end at once
};

enum class transfer_kind : std::uint8_t { read, write };

class signal_policy {
public:
    // A signal came (a handler, a thread of the host, or a call that found its
    // terminal hung up). `in_wait` says it came inside a call that waited, as the host
    // knows it, whatever the policy was told of the wait.
    arrival arrive(policy_signal s, bool in_wait = false) {
        std::uint32_t old = state_.load();
        for (;;) {
            const bool waiting = in_wait || (old & waiting_bit) != 0;
            const bool ending = (old & ending_bit) != 0;
            if (ending && waiting) return arrival::end_at_once;
            if (noted_of(old).none()) {
                if (state_.compare_exchange_weak(old, (old & ~noted_mask) | encode(s))) {
                    return waiting ? arrival::note_and_cut_short : arrival::note;
                }
                continue;
            }
            return (old & (held_bit | ending_bit)) == 0 ? arrival::end_at_once : arrival::drop;
        }
    }

    transfer_rule before(transfer_kind kind) const {
        const std::uint32_t now = state_.load();
        const bool noted = !noted_of(now).none();
        if ((now & ending_bit) == 0) {
            if (!noted) return transfer_rule::may_wait;
            return kind == transfer_kind::read ? transfer_rule::stop : transfer_rule::only_now_or_stop;
        }
        if (noted) return transfer_rule::only_now_or_end;
        const bool after_a_signal = !taken_of(now).none();
        return after_a_signal && kind == transfer_kind::write ? transfer_rule::only_now_or_give_up
                                                               : transfer_rule::may_wait;
    }

    // The program's thread waits in a call (or is at its door) from enter to leave.
    void enter_wait() { state_.fetch_or(waiting_bit); }
    void leave_wait() { state_.fetch_and(~waiting_bit); }
    bool waiting() const { return (state_.load() & waiting_bit) != 0; }

    // The host holds the signals back for a statement (they are blocked), or lets them
    // in again once the statement ends with nothing noted: while held, a second signal
    // never ends the process, as the program acts on the first without computing on.
    void hold() { state_.fetch_or(held_bit); }
    void release() { state_.fetch_and(~held_bit); }
    bool held() const { return (state_.load() & held_bit) != 0; }

    // The end of a statement: the noted signal becomes the one the program ends by, or
    // none. Nothing is taken once the end has begun.
    policy_signal take() {
        std::uint32_t old = state_.load();
        for (;;) {
            const policy_signal s = noted_of(old);
            if ((old & ending_bit) != 0 || s.none()) return {};
            const std::uint32_t taken = static_cast<std::uint32_t>(encode(s)) << taken_shift;
            if (state_.compare_exchange_weak(old, (old & ~(noted_mask | taken_mask)) | taken)) return s;
        }
    }

    void begin_end() { state_.fetch_or(ending_bit); }

    policy_signal noted() const { return noted_of(state_.load()); }
    policy_signal taken() const { return taken_of(state_.load()); }
    bool ending() const { return (state_.load() & ending_bit) != 0; }

private:
    // Bits 0-7 the noted signal's code, 8 its interrupt mark; 9-17 the same for the taken
    // one; then the three flags.
    static constexpr std::uint32_t noted_mask = 0x1FF;
    static constexpr int taken_shift = 9;
    static constexpr std::uint32_t taken_mask = noted_mask << taken_shift;
    static constexpr std::uint32_t held_bit = 1u << 18;
    static constexpr std::uint32_t waiting_bit = 1u << 19;
    static constexpr std::uint32_t ending_bit = 1u << 20;

    static constexpr std::uint32_t encode(policy_signal s) { return s.code | (s.interrupt ? 0x100u : 0u); }
    static constexpr policy_signal decode(std::uint32_t bits) {
        return {static_cast<std::uint8_t>(bits & 0xFF), (bits & 0x100) != 0};
    }
    static constexpr policy_signal noted_of(std::uint32_t state) { return decode(state & noted_mask); }
    static constexpr policy_signal taken_of(std::uint32_t state) { return decode((state & taken_mask) >> taken_shift); }

    static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
    std::atomic<std::uint32_t> state_{0};
};

}  // namespace console::platform
