/*
 * Registers a marker without fields, which panels::Show looks for on a panel and its siblings.
 */
#include "game/conversation/SpeakerPanel.h"

#include "platform/registry.h"

PF_REGISTER(SpeakerPanel, [](pf::ClassBuilder<SpeakerPanel>&) {});
