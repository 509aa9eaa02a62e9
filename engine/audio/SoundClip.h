// Clips as the audio service hands them to OpenAL: float samples at the clip's own rate, one or
// two channels, immutable once made. The library keeps every clip of the content for the whole
// run, so the service can key its OpenAL buffers by plain pointers to them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace pf {

class SoundClip final : public AudioClip {
  public:
    // `interleaved` holds frames × channels samples in -1..1.
    SoundClip(std::string name, int frequency, int channels, std::vector<float> interleaved);
    const std::string& name() const override { return name_; }
    int frequency() const override { return frequency_; }
    int samples() const override { return frames_; }
    int channels() const override { return channels_; }
    const float* data() const { return data_.data(); }

  private:
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> data_;
};

// Renders a procedural sound definition (the JSON of content/sounds/<name>.json).
std::unique_ptr<SoundClip> RenderSoundDefinition(std::string_view name, std::string_view json,
                                                 std::string& error);
// Decodes a WAV file held in memory into mixer samples (float, at most two channels).
std::unique_ptr<SoundClip> DecodeWav(std::string_view name, const void* bytes, size_t size,
                                     std::string& error);

namespace ClipLibrary {
// Loads every *.json (procedural) and *.wav clip of `dir`, named after the file stem. Good
// clips are kept even when others fail; false and every problem in `error` otherwise.
// Loading the same folder again does nothing.
bool loadFolder(const std::string& dir, std::string& error);
bool add(std::unique_ptr<SoundClip> clip, std::string& error);  // false on a duplicate name
// A clip not yet made is made from the "sounds" folder of the run's content root
// (engine/core/Content.h), <name>.json or <name>.wav, at its first lookup; a bad file is
// reported in the log once, when first named.
SoundClip* find(std::string_view name);
// Why a clip that find() looked for could not be made ("<file>: <why>"); empty when it was
// made or has no file at all.
std::string problem(std::string_view name);
}  // namespace ClipLibrary

}  // namespace pf
