// Captions for the story's sounds: while a growl, footsteps, the alarm, a bang or a gunshot
// plays, a short line in brackets says what is heard ("[a growl behind the door]"). The lines
// are content (content/dialogue/<file>.txt, "ClipName = [words]"); a clip without a line is
// not captioned. Shown only when the player turned captions on in the settings, in the
// language chosen there.
#pragma once

#include <array>
#include <string>

#include "game/conversation/DialogueFile.h"
#include "platform/audio.h"
#include "platform/engine.h"

class SoundCaptions : public pf::Behaviour {
  public:
    static constexpr size_t kMaxShown = 4;  // the newest replaces the oldest beyond this

    std::string file = "captions";  // under content/dialogue/, without ".txt"
    float minSeconds = 1.5f;        // a short sound's caption stays long enough to read
    float fontScale = 0.04f;        // of the screen height

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

    // The caption of a clip by its name, or null.
    const std::string* captionOf(std::string_view clip) const;
    // What is on screen now, oldest first ("" for a free slot).
    std::array<std::string_view, kMaxShown> shown() const;

    // "" or what is wrong with the content (the scene loader's check).
    std::string verify() const;

  private:
    struct Caption {
        const std::string* words = nullptr;  // null = a free slot
        pf::AudioSource* source = nullptr;
        std::shared_ptr<pf::Life> sourceLife;
        float until = 0;
        float since = 0;
    };
    void heard(pf::AudioSource& source, const pf::AudioClip& clip);
    bool stillHeard(const Caption& c, float now) const;

    DialogueFile lines_;
    std::array<Caption, kMaxShown> captions_{};
    int listener_ = 0;
};
