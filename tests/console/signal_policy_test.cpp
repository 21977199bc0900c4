// The signal policy that the three hosts follow, as a table: the program in a phase, one
// event, and what the policy answers. No process, no signal: the hosts' own tests
// (tests/robustness/signal_test.cpp, tests/windows) show that each host does as told.
#include <string>

#include <gtest/gtest.h>

#include "platform/signal_policy.h"

namespace {

using namespace console::platform;

constexpr policy_signal interrupt_key{2, true};
constexpr policy_signal request{15, false};

// Where the program is, reached by the steps a host reports.
enum class phase {
    computing,           // outside any statement, nothing noted
    computing_noted,     // outside any statement, with a signal noted there
    statement,           // in a statement's reads and writes: the signals held
    statement_waiting,   // the same, waiting in a call
    statement_noted,     // in a statement, a request to end noted
    end,                 // the normal end (stop, run-time error) works
    end_waiting,         // the normal end waits in a call
    end_noted,           // a signal came while the end worked
    end_of_an_interrupt, // the end that a taken interrupt key began
    end_of_a_request,    // the end that a taken request to end began
};

void reach(signal_policy& policy, phase p) {
    switch (p) {
        case phase::computing: return;
        case phase::computing_noted: policy.arrive(request); return;
        case phase::statement: policy.hold(); return;
        case phase::statement_waiting:
            policy.hold();
            policy.enter_wait();
            return;
        case phase::statement_noted:
            policy.hold();
            policy.arrive(request);
            return;
        case phase::end:
            policy.hold();
            policy.begin_end();
            return;
        case phase::end_waiting:
            reach(policy, phase::end);
            policy.enter_wait();
            return;
        case phase::end_noted:
            reach(policy, phase::end);
            policy.arrive(request);
            return;
        case phase::end_of_an_interrupt:
        case phase::end_of_a_request:
            policy.hold();
            policy.arrive(p == phase::end_of_an_interrupt ? interrupt_key : request);
            policy.take();
            policy.begin_end();
            return;
    }
}

enum class event {
    interrupt_arrives,
    request_arrives,
    hang_up_in_a_read,  // a read found its terminal hung up: a request that came in the wait
    read_begins,
    write_begins,
    statement_ends,
};

std::string name_of(arrival a) {
    switch (a) {
        case arrival::note: return "note";
        case arrival::note_and_cut_short: return "note, cut the call short";
        case arrival::drop: return "drop";
        case arrival::end_at_once: return "end at once";
    }
    return "?";
}

std::string name_of(transfer_rule r) {
    switch (r) {
        case transfer_rule::may_wait: return "may wait";
        case transfer_rule::stop: return "stop";
        case transfer_rule::only_now_or_stop: return "only what it takes at once, else stop";
        case transfer_rule::only_now_or_give_up: return "only what it takes at once, else give up";
        case transfer_rule::only_now_or_end: return "only what it takes at once, else end at once";
    }
    return "?";
}

std::string name_of(policy_signal s) {
    if (s.none()) return "take nothing";
    return s.interrupt ? "take the interrupt key" : "take the request to end";
}

std::string what_happens(signal_policy& policy, event e) {
    switch (e) {
        case event::interrupt_arrives: return name_of(policy.arrive(interrupt_key));
        case event::request_arrives: return name_of(policy.arrive(request));
        case event::hang_up_in_a_read: return name_of(policy.arrive(request, true));
        case event::read_begins: return name_of(policy.before(transfer_kind::read));
        case event::write_begins: return name_of(policy.before(transfer_kind::write));
        case event::statement_ends: return name_of(policy.take());
    }
    return "?";
}

struct row {
    phase in;
    event what;
    const char* expected;
    const char* why;
};

constexpr row rows[] = {
    {phase::computing, event::interrupt_arrives, "note", "taken at the end of the statement that follows"},
    {phase::computing, event::read_begins, "may wait", "nothing to act on"},
    {phase::computing, event::statement_ends, "take nothing", "nothing came"},
    {phase::computing_noted, event::request_arrives, "end at once",
     "a second signal outside any statement: the program never comes to take the first"},
    {phase::computing_noted, event::interrupt_arrives, "end at once", "the same for the interrupt key"},
    {phase::computing_noted, event::statement_ends, "take the request to end", "the noted signal is acted on"},
    {phase::statement, event::request_arrives, "note", "held for the statement's end"},
    {phase::statement_waiting, event::interrupt_arrives, "note, cut the call short",
     "the wait must give way so that the program acts"},
    {phase::statement_noted, event::interrupt_arrives, "drop",
     "the program acts on the first as if alone: the pending output is handed over once"},
    {phase::statement_noted, event::read_begins, "stop", "a read would wait for a line nobody types"},
    {phase::statement_noted, event::write_begins, "only what it takes at once, else stop",
     "a full pipe or a slow terminal must not hold the end up"},
    {phase::statement_noted, event::statement_ends, "take the request to end", "taken at the statement's end"},
    {phase::statement, event::hang_up_in_a_read, "note, cut the call short",
     "a closed terminal is its SIGHUP: the read stops, never an invented answer"},
    {phase::end, event::request_arrives, "note", "the end works and is let be"},
    {phase::end, event::write_begins, "may wait", "a normal end hands all its output over"},
    {phase::end, event::statement_ends, "take nothing", "nothing is taken once the end has begun"},
    {phase::end, event::hang_up_in_a_read, "end at once", "the end's read waited: a closed terminal ends it"},
    {phase::end_waiting, event::interrupt_arrives, "end at once", "a signal while the end waits"},
    {phase::end_waiting, event::request_arrives, "end at once", "the same for a request to end"},
    {phase::end_noted, event::write_begins, "only what it takes at once, else end at once",
     "a signal during the end at a slow terminal ends it promptly"},
    {phase::end_noted, event::read_begins, "only what it takes at once, else end at once",
     "a signal that came before the end's wait ends it instead of the wait"},
    {phase::end_noted, event::interrupt_arrives, "drop", "the end works: one noted is enough"},
    {phase::end_noted, event::statement_ends, "take nothing", "the end is not a statement"},
    {phase::end_of_an_interrupt, event::write_begins, "only what it takes at once, else give up",
     "the end of a signal gives up what the handle does not take at once"},
    {phase::end_of_an_interrupt, event::read_begins, "may wait", "an exit procedure's pause waits for the user"},
    {phase::end_of_an_interrupt, event::interrupt_arrives, "note", "the end works and is let be"},
    {phase::end_of_a_request, event::write_begins, "only what it takes at once, else give up",
     "the pending output, as much as the handle takes at once"},
};

std::string event_name(event e) {
    constexpr const char* names[] = {"interrupt arrives", "request arrives", "hang-up in a read",
                                     "read begins",       "write begins",    "statement ends"};
    return names[static_cast<int>(e)];
}

std::string phase_name(phase p) {
    constexpr const char* names[] = {"computing",       "computing_noted", "statement",   "statement_waiting",
                                     "statement_noted", "end",             "end_waiting", "end_noted",
                                     "end_of_an_interrupt", "end_of_a_request"};
    return names[static_cast<int>(p)];
}

TEST(SignalPolicy, AnswersEachEventAsTheRulesSay) {
    for (const row& r : rows) {
        signal_policy policy;
        reach(policy, r.in);
        EXPECT_EQ(what_happens(policy, r.what), r.expected) << phase_name(r.in) << ", " << event_name(r.what) << ": "
                                                            << r.why;
    }
}

// The signal that the program ends by is the one noted first, taken once.
TEST(SignalPolicy, TakesTheFirstNotedSignalOnce) {
    signal_policy policy;
    policy.hold();
    EXPECT_EQ(policy.arrive(interrupt_key), arrival::note);
    EXPECT_EQ(policy.arrive(request), arrival::drop);
    EXPECT_EQ(policy.take(), interrupt_key);
    EXPECT_EQ(policy.taken(), interrupt_key);
    EXPECT_TRUE(policy.noted().none());
    EXPECT_TRUE(policy.take().none());
}

// The waiting mark lasts from enter to leave only.
TEST(SignalPolicy, AWaitEndsWithItsCall) {
    signal_policy policy;
    policy.begin_end();
    policy.enter_wait();
    policy.leave_wait();
    EXPECT_EQ(policy.arrive(request), arrival::note);
}

}  // namespace
