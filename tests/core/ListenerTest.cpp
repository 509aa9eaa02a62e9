// Event listeners and log observers that add or remove listeners while they are being called.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace pf;

namespace {

// A row is set up once and then run twice. The second run tells whether a change made during the
// first one has lasted.
struct EventCase {
    const char* name;
    // Adds the listeners; they note what ran in `trace`.
    std::function<void(Event&, std::string& trace)> setup;
    const char* firstRun;
    const char* secondRun;
};

}  // namespace

TEST(EventListeners, ChangesMadeWhileTheEventRunsTakeEffectSafely) {
    const std::vector<EventCase> cases = {
        {"a listener adds listeners",
         [](Event& e, std::string& t) {
             // The loop goes on using the captured e and t after each add, so the running closure
             // must stay valid while the list grows. The flag lives in the closure and keeps the
             // second run from adding again. New listeners wait for the next run: first "ab", then
             // "abnopq".
             e.AddListener([&e, &t, added = false]() mutable {
                 t += "a";
                 if (added) return;
                 added = true;
                 // Enough to move the list's storage while `a` runs.
                 for (char c : std::string("nopq")) e.AddListener([&t, c] { t += c; });
             });
             e.AddListener([&t] { t += "b"; });
         },
         "ab", "abnopq"},
        {"a listener removes itself",
         [](Event& e, std::string& t) {
             // The id is known only once AddListener has returned, after the closure was made, so
             // both share an int that is filled in before the event first runs.
             auto id = std::make_shared<int>();
             *id = e.AddListener([&e, &t, id] {
                 t += "a";
                 // Removing the running entry must not make the loop skip the one after it: b and
                 // c still run, giving "abc".
                 e.RemoveListener(*id);
             });
             e.AddListener([&t] { t += "b"; });
             e.AddListener([&t] { t += "c"; });
         },
         "abc", "bc"},
        {"a listener removes a later one",
         [](Event& e, std::string& t) {
             auto id = std::make_shared<int>();
             e.AddListener([&e, &t, id] {
                 t += "a";
                 // The listener goes before its turn comes, so b runs in neither pass. The second
                 // pass removes the same id again, which must change nothing.
                 e.RemoveListener(*id);
             });
             *id = e.AddListener([&t] { t += "b"; });
             e.AddListener([&t] { t += "c"; });
         },
         "ac", "ac"},
        {"a listener removes every listener",
         [](Event& e, std::string& t) {
             e.AddListener([&t] { t += "a"; });
             e.AddListener([&e, &t] {
                 t += "b";
                 // Takes effect at once for those still to come: c never runs, and the second run
                 // finds an empty list.
                 e.RemoveAllListeners();
             });
             e.AddListener([&t] { t += "c"; });
         },
         "ab", ""},
        {"a listener raises the event again and another adds one",
         [](Event& e, std::string& t) {
             // The flag is set before the nested Invoke; otherwise each run would raise the event
             // again without end. The outer a is followed by a full nested run, "ab", and then by
             // the outer b, which gives "aabb".
             e.AddListener([&e, &t, nested = false]() mutable {
                 t += "a";
                 if (nested) return;
                 nested = true;
                 e.Invoke();
             });
             e.AddListener([&e, &t, added = false]() mutable {
                 t += "b";
                 if (added) return;
                 added = true;
                 // Added during the nested run while the outer one is still under way. It runs in
                 // neither and first shows in the next Invoke, as "abn".
                 e.AddListener([&t] { t += "n"; });
             });
         },
         "aabb", "abn"},
    };
    for (const EventCase& c : cases) {
        // Event and trace are new for each case, so no listener or flag carries over.
        Event event;
        std::string trace;
        c.setup(event, trace);
        event.Invoke();
        EXPECT_EQ(trace, c.firstRun) << c.name;
        // Cleared so that secondRun holds the second pass alone.
        trace.clear();
        event.Invoke();
        EXPECT_EQ(trace, c.secondRun) << c.name;
    }
}

// Holds the log to the same rules as the events above: an added observer first hears the next
// line, and a removed one hears nothing more.
TEST(LogObservers, ObserversAddedOrRemovedWhileALineIsToldTakeEffectSafely) {
    struct Case {
        const char* name;
        std::function<void(Log&, std::string& trace)> setup;
        const char* firstLine;
        const char* secondLine;
    };
    const std::vector<Case> cases = {
        {"an observer adds a sink",
         [](Log& log, std::string& t) {
             // Three observers join while the first line is being told; they miss that line, "ab",
             // and hear the next, "abnop".
             log.addObserver([&log, &t, added = false](LogLevel, std::string_view) mutable {
                 t += "a";
                 if (added) return;
                 added = true;
                 for (char c : std::string("nop"))
                     log.addObserver([&t, c](LogLevel, std::string_view) { t += c; });
             });
             log.addObserver([&t](LogLevel, std::string_view) { t += "b"; });
         },
         "ab", "abnop"},
        {"an observer removes itself",
         [](Log& log, std::string& t) {
             auto id = std::make_shared<int>();
             *id = log.addObserver([&log, &t, id](LogLevel, std::string_view) {
                 t += "a";
                 log.removeObserver(*id);
             });
             log.addObserver([&t](LogLevel, std::string_view) { t += "b"; });
         },
         "ab", "b"},
        {"an observer removes a later one",
         [](Log& log, std::string& t) {
             auto id = std::make_shared<int>();
             log.addObserver([&log, &t, id](LogLevel, std::string_view) {
                 t += "a";
                 // The later observer is dropped before the current line reaches it, so b is
                 // missing from the first line too.
                 log.removeObserver(*id);
             });
             *id = log.addObserver([&t](LogLevel, std::string_view) { t += "b"; });
             log.addObserver([&t](LogLevel, std::string_view) { t += "c"; });
         },
         "ac", "ac"},
        {"an observer writes a line of its own",
         [](Log& log, std::string& t) {
             log.addObserver([&log, &t](LogLevel, std::string_view line) {
                 t += "a";
                 // The echo is told to this observer as well, so answering only "first" is what
                 // stops the recursion. The trace is a, then a and b for the echo, then b for the
                 // first line: "aabb".
                 if (line == "first") log.write(LogLevel::Info, "echo");
             });
             log.addObserver([&t](LogLevel, std::string_view) { t += "b"; });
         },
         "aabb", "ab"},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and thus its own log, so observers of earlier cases are
        // not called.
        Engine engine;
        Log& log = engine.log();
        log.setFile(nullptr);
        std::string trace;
        c.setup(log, trace);
        log.write(LogLevel::Info, "first");
        EXPECT_EQ(trace, c.firstLine) << c.name;
        trace.clear();
        log.write(LogLevel::Info, "second");
        EXPECT_EQ(trace, c.secondLine) << c.name;
    }
}

TEST(EventListeners, ACopyMadeWhileTheEventRunsIsAnOrdinaryEvent) {
    Event event;
    Event copy;
    std::string trace;
    bool copied = false;
    event.AddListener([&] {
        trace += "a";
        // Copies once, in the middle of the first run. Without the check, running the copy later
        // would make this listener assign to the event that is just calling it.
        if (!copied) copy = event;
        copied = true;
    });
    int removed = event.AddListener([&] { trace += "b"; });
    // Captures event by reference, so the version inside the copy still removes from event and not
    // from the copy. b has already run when this is reached, hence "ab".
    event.AddListener([&, removed] { event.RemoveListener(removed); });
    event.Invoke();
    EXPECT_EQ(trace, "ab");
    // The copy was taken before b went; it may itself be changed and run at once.
    trace.clear();
    copy.AddListener([&] { trace += "n"; });
    // The id handed out by event must also fit the copy. Three copied listeners plus n less b
    // leaves 3.
    copy.RemoveListener(removed);
    EXPECT_EQ(copy.listenerCount(), 3u);
    copy.Invoke();
    // b was removed from the copy and the third listener writes nothing, so only a and the new n
    // show.
    EXPECT_EQ(trace, "an");
}
