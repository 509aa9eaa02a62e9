// A conversation beat: the player walks into the script's trigger volume, the prompt E shows,
// E (or the script's opening step from an on-screen control) starts it, the player is frozen,
// lines come one at a time in the subtitle panel under their speaker's panel, each passed on
// with Space or the on-screen skip once its 0.4 s gate is open, and the close releases the
// player. SpeackN picks the variant; a closed beat stays closed until another script clears
// its IsDone (usually moving SpeackN on).
//
// A story script derives from ConversationBeat, declares its table in its constructor and
// registers its fields through describeBeat. It writes no stepping code of its own:
//
//   class TableCollider : public ConversationBeat {
//   public:
//       std::string Text01, Text02, Text03;
//       pf::GameObject *Highlighter = nullptr, *ListUI = nullptr;
//       TableCollider() {
//           table = {
//               Line(1, {1}, Other, Text01).after([this] { Highlighter->SetActive(true); }),
//               Step(2, {1}, [this] { ListUI->SetActive(true); }),  // latch set, no gate
//               Line(3, {1}, Player, Text02).before([this] { ListUI->SetActive(false); }),
//               Close(4, {1}).hidingSpeakers().after([this] { SpeackN = 2; }),
//               Line(1, {2}, Player, Text03).when([this] { return PlayerCanSit; }),
//               ...
//           };
//           leaving(3, [this] { /* at the advance from cursor 3, before cursor 4 */ });
//       }
//       void startInteracting() { openBeat(); }
//       void HollambyPattySelected() { jumpTo(3); }              // the order menu's control
//       void enableskip() { pf::Debug::Log("eable skip"); skipit(); }
//   protected:
//       void onOpened() override { TableHighlighter->SetActive(false); }  // opening effects
//       bool mayPrompt() const override { return !IsInside && !IsDone && !DoNothing; }
//   };
//   PF_REGISTER(TableCollider, [](pf::ClassBuilder<TableCollider>& c) {
//       ConversationBeat::describeBeat(c, {.inside = "IsClose", .skipRequest = "skipme",
//                                          .skipStep = nullptr});
//       c.step(PF_MEMBER(TableCollider::startInteracting));
//       c.step(PF_MEMBER(TableCollider::enableskip));
//       c.field(PF_MEMBER(TableCollider::Text01));  // ...and the script's own fields
//   });
//
// Rows: Line(cursor, variants, speaker, text field) shows a line exactly as every beat does
// ("IsSpaming?" logged, IsDone set, the gate armed); Step(...) performs effects with the latch
// set and no gate (leave it through jumpTo, or arm the gate in the effects); Close(...) ends the
// beat (subN 0, SpeedM 1, Subtitle hidden, IsDone set) and then runs its effects, which may
// overrule SpeedM; RepeatingLine(...) is a line that is re-shown every frame with the latch
// clear until it is passed on. An empty variant list holds for every variant; when() adds a
// condition tested at the moment the row is performed. Texts are the script's own string
// fields (fill them from content/dialogue with a DialogueText beside the script).
//
// Per frame (Update): the E key opens the beat when mayOpen(); then the step machine. Scripts
// with steps of their own that come first override Update and call ConversationBeat::Update().
// Trigger entry by the "Player" collider shows E and sets IsInside when mayPrompt(); exit clears
// IsInside and hides E when it is the player's (another collider leaving changes nothing).
// Leaving the volume never stops or resets a running beat.
//
// Two guards the story does not spell out: a beat with nothing to say at cursor 1 for its
// current variant does not open (the player is never frozen with nothing on screen), and a
// running beat that reaches a cursor with no row closes with a logged warning instead of
// holding the player frozen for good.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/conversation/SkipGate.h"
#include "platform/physics.h"

class ConversationBeat : public SkipGate {
  public:
    enum Speaker { Player, Other };

    // One row of a conversation table.
    struct Entry {
        enum class Kind { Line, Step, Close, RepeatingLine };
        Kind kind = Kind::Line;
        int cursor = 0;
        std::vector<int> variants;        // SpeackN values the row holds for; empty = all
        std::function<bool()> condition;  // tested when the row is about to be performed
        Speaker speaker = Player;
        const std::string* text = nullptr;  // the script's text field, read when shown
        std::function<void()> beforeLine;   // lines only
        std::function<void()> effects;      // after a line, the step itself, after a close
        bool hideSpeakers = false;          // a close that also hides both speaker panels

        Entry& when(std::function<bool()> test);
        Entry& before(std::function<void()> f);
        Entry& after(std::function<void()> f);
        Entry& hidingSpeakers();
        bool holdsFor(int variant) const;
    };

    // ---- fields every beat has (registered under the script's own names by describeBeat) ----
    bool IsInside = false;  // the player is in the volume and the beat may start
    bool IsDone = false;    // running or finished: not to be started again until re-armed
    int subN = 0;           // line cursor: 0 idle, k = row k of the table
    bool SpamStoperSubNumber = false;   // the row at the cursor is performed and waits
    int SpeackN = 1;                    // variant: which conversation the table tells
    pf::GameObject* E = nullptr;        // prompt
    std::string promptAction = "Talk";  // the prompt's word for what E does
    pf::GameObject* Subtitle = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;  // the other speaker's panel
    pf::Text* DorvyText = nullptr;

    // The opening step (registered under the script's name for it, e.g. "startInteracting").
    void openBeat();
    // Puts the cursor on `cursor` with the latch clear: the next machine pass performs it.
    void jumpTo(int cursor);

    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    struct Names {
        const char* inside = "IsInside";
        const char* skipRequest = "skippit";  // nullptr: not a field of this script
        const char* skipStep = "skipit";      // nullptr: no on-screen skip step
        const char* openStep = nullptr;       // the script's opening step
        const char* otherPanel = "DorvyTextGB";
        const char* otherText = "DorvyText";  // nullptr: the script has no such field
    };
    template <class T>
    static void describeBeat(pf::ClassBuilder<T>& c, const Names& names);
    template <class T>
    static void describeBeat(pf::ClassBuilder<T>& c) {
        describeBeat(c, Names{});
    }

  protected:
    static Entry Line(int cursor, std::initializer_list<int> variants, Speaker who,
                      const std::string& text);
    static Entry Step(int cursor, std::initializer_list<int> variants,
                      std::function<void()> effects);
    static Entry Close(int cursor, std::initializer_list<int> variants);
    static Entry RepeatingLine(int cursor, std::initializer_list<int> variants, Speaker who,
                               const std::string& text);
    // Effects of passing on from `cursor` (at the advance, before the next row).
    void leaving(int cursor, std::function<void()> effects);

    std::vector<Entry> table;

    // The script's conditions and opening effects.
    virtual bool mayOpen() const { return IsInside && !IsDone; }
    virtual bool mayPrompt() const { return !IsDone; }
    virtual void onOpened() {}

    // E talks now: the beat is idle, may open, and has something to say at its first row.
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override { return subN == 0 && mayOpen() && entryAt(1); }
    const std::string& offeredAction() const override { return promptAction; }

    // The machine's own sequences, for scripts whose steps show or close by hand.
    void sayLine(Speaker who, const std::string& text);
    void closeBeat(bool hideSpeakers);
    // The row for `cursor` under the current variant and conditions, or null.
    const Entry* entryAt(int cursor) const;

  private:
    void runMachine();
    void perform(int cursor);
    void advance(int cursor);
    void repeatLine(const Entry& entry);
    int lastCursor() const;

    std::vector<std::pair<int, std::function<void()>>> leaveEffects_;
};

template <class T>
void ConversationBeat::describeBeat(pf::ClassBuilder<T>& c, const Names& names) {
    c.group("Conversation");
    c.field(names.inside, static_cast<bool T::*>(&ConversationBeat::IsInside));
    c.field(PF_MEMBER(ConversationBeat::IsDone));
    c.field(PF_MEMBER(ConversationBeat::subN));
    c.field(PF_MEMBER(ConversationBeat::SpeackN));
    if (names.skipRequest) c.field(names.skipRequest, static_cast<bool T::*>(&SkipGate::skippit));
    c.field(PF_MEMBER(ConversationBeat::E));
    c.field(PF_MEMBER(ConversationBeat::promptAction));
    c.field(PF_MEMBER(ConversationBeat::Subtitle));
    c.field(PF_MEMBER(ConversationBeat::PlayerTextGB));
    c.field(PF_MEMBER(ConversationBeat::PlayerText));
    c.field(names.otherPanel, static_cast<pf::GameObject * T::*>(&ConversationBeat::DorvyTextGB));
    if (names.otherText)
        c.field(names.otherText, static_cast<pf::Text * T::*>(&ConversationBeat::DorvyText));
    describeGate(c, names.skipStep);
    if (names.openStep)
        c.step(names.openStep, static_cast<void (T::*)()>(&ConversationBeat::openBeat));
    c.group("");
}
