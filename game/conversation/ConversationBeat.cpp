#include "game/conversation/ConversationBeat.h"

#include <algorithm>

#include "game/conversation/Panels.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"

using namespace pf;

ConversationBeat::Entry& ConversationBeat::Entry::when(std::function<bool()> test) {
    condition = std::move(test);
    return *this;
}

ConversationBeat::Entry& ConversationBeat::Entry::before(std::function<void()> f) {
    beforeLine = std::move(f);
    return *this;
}

ConversationBeat::Entry& ConversationBeat::Entry::after(std::function<void()> f) {
    effects = std::move(f);
    return *this;
}

ConversationBeat::Entry& ConversationBeat::Entry::hidingSpeakers() {
    hideSpeakers = true;
    return *this;
}

bool ConversationBeat::Entry::holdsFor(int variant) const {
    return variants.empty() ||
           std::find(variants.begin(), variants.end(), variant) != variants.end();
}

ConversationBeat::Entry ConversationBeat::Line(int cursor, std::initializer_list<int> variants,
                                               Speaker who, const std::string& text) {
    Entry e;
    e.kind = Entry::Kind::Line;
    e.cursor = cursor;
    e.variants = variants;
    e.speaker = who;
    e.text = &text;
    return e;
}

ConversationBeat::Entry ConversationBeat::Step(int cursor, std::initializer_list<int> variants,
                                               std::function<void()> effects) {
    Entry e;
    e.kind = Entry::Kind::Step;
    e.cursor = cursor;
    e.variants = variants;
    e.effects = std::move(effects);
    return e;
}

ConversationBeat::Entry ConversationBeat::Close(int cursor, std::initializer_list<int> variants) {
    Entry e;
    e.kind = Entry::Kind::Close;
    e.cursor = cursor;
    e.variants = variants;
    return e;
}

ConversationBeat::Entry ConversationBeat::RepeatingLine(int cursor,
                                                        std::initializer_list<int> variants,
                                                        Speaker who, const std::string& text) {
    Entry e = Line(cursor, variants, who, text);
    e.kind = Entry::Kind::RepeatingLine;
    return e;
}

void ConversationBeat::leaving(int cursor, std::function<void()> effects) {
    leaveEffects_.emplace_back(cursor, std::move(effects));
}

const ConversationBeat::Entry* ConversationBeat::entryAt(int cursor) const {
    for (const Entry& e : table)
        if (e.cursor == cursor && e.holdsFor(SpeackN) && (!e.condition || e.condition())) return &e;
    return nullptr;
}

int ConversationBeat::lastCursor() const {
    int last = 0;
    for (const Entry& e : table) last = std::max(last, e.cursor);
    return last;
}

void ConversationBeat::openBeat() {
    if (!mayOpen()) return;
    if (!entryAt(1)) return;  // nothing to tell in this variant: stay idle, keep the player free
    panels::Show(E, false);
    SpamStoperSubNumber = false;
    subN = 1;
    FirstPersonController::SpeedM = 0;
    onOpened();
}

void ConversationBeat::jumpTo(int cursor) {
    subN = cursor;
    SpamStoperSubNumber = false;
}

void ConversationBeat::Update() {
    if (Input::GetKeyDown(Key::E) && mayOpen()) openBeat();
    runMachine();
}

// One pass over the cursors in ascending order, each test reading subN afresh: an advance
// performs the next row in the same frame, and a row is never passed on in the frame it was
// performed in, because its skip test is only reached with the latch already set.
void ConversationBeat::runMachine() {
    int last = lastCursor();
    for (int k = 1; k <= last; ++k) {
        if (subN != k) continue;
        if (!SpamStoperSubNumber)
            perform(k);
        else if (skipAccepted())
            advance(k);
    }
}

void ConversationBeat::perform(int cursor) {
    const Entry* entry = entryAt(cursor);
    if (!entry) {
        Debug::LogWarning(gameObject().path() + ": conversation has no row at cursor " +
                          std::to_string(cursor) + " for variant " + std::to_string(SpeackN) +
                          "; closing it");
        closeBeat(true);
        return;
    }
    switch (entry->kind) {
        case Entry::Kind::Line:
            if (entry->beforeLine) entry->beforeLine();
            sayLine(entry->speaker, *entry->text);
            if (entry->effects) entry->effects();
            break;
        case Entry::Kind::Step:
            SpamStoperSubNumber = true;
            if (entry->effects) entry->effects();
            break;
        case Entry::Kind::Close:
            closeBeat(entry->hideSpeakers);
            if (entry->effects) entry->effects();
            break;
        case Entry::Kind::RepeatingLine:
            repeatLine(*entry);
            break;
    }
}

void ConversationBeat::advance(int cursor) {
    youCanSkip = false;
    SpamStoperSubNumber = false;
    subN = cursor + 1;
    for (auto& [from, effects] : leaveEffects_)
        if (from == cursor) effects();
}

void ConversationBeat::sayLine(Speaker who, const std::string& text) {
    SpamStoperSubNumber = true;
    panels::Say(who == Player ? PlayerText : DorvyText, text);
    panels::Show(Subtitle, true);
    panels::Show(PlayerTextGB, who == Player);
    IsDone = true;
    panels::Show(DorvyTextGB, who == Other);
    Debug::Log("IsSpaming?");
    armGate();
}

// Shown again every frame with the latch left clear, so it neither sets IsDone nor logs; each
// frame also arms the gate again, and the calls still arriving after the advance open the next
// lines' gates early. The story relies on that quirk (a quick double Space at the counter).
void ConversationBeat::repeatLine(const Entry& entry) {
    panels::Show(Subtitle, true);
    panels::Show(PlayerTextGB, entry.speaker == Player);
    panels::Show(DorvyTextGB, entry.speaker == Other);
    panels::Say(entry.speaker == Player ? PlayerText : DorvyText, *entry.text);
    armGate();
    if (skipAccepted()) advance(entry.cursor);
}

void ConversationBeat::closeBeat(bool hideSpeakers) {
    subN = 0;
    FirstPersonController::SpeedM = 1;
    panels::Show(Subtitle, false);
    if (hideSpeakers) {
        panels::Show(PlayerTextGB, false);
        panels::Show(DorvyTextGB, false);
    }
    IsDone = true;
}

void ConversationBeat::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, mayPrompt(), IsInside, E, promptAction);
}

void ConversationBeat::OnTriggerExit(Collider& other) { panels::Leave(other, IsInside, E); }
