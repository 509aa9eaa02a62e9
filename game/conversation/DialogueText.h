// Puts the words of a dialogue file into the text fields of the scripts on its object: each
// "Key = line" of the section goes into the field named Key (Text01, Text02, ...) of every
// script beside it that has one. Scenes give their lines this way instead of spelling them out:
//
//   { "type": "TableCollider", ... },
//   { "type": "DialogueText", "file": "SampleScene", "section": "Counter" }
//
// A missing file, a missing section or a key that no script beside it has is a load error of
// the scene; the lines are written when the object first wakes.
#pragma once

#include <string>

#include "platform/engine.h"

class DialogueText : public pf::Behaviour {
  public:
    std::string file;     // under content/dialogue/, without ".txt"
    std::string section;  // "" = the keys before the first section

    void Awake() override;

    // Writes the lines into the scripts beside it; "" or what is wrong with the content.
    std::string apply();
    // The same checks, without writing (the scene loader's content check).
    std::string verify();

  private:
    std::string run(bool write);
};
