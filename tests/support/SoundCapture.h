// The sound of a run as --audio-out wrote it (16-bit stereo WAV), and the figures a listener's
// ear is judged by: peak level, loudness, how far left and right differ.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace pf::testing {

struct SoundCapture {
    int rate = 0;
    std::vector<float> left, right;  // -1..1
    std::string error;               // why the file could not be read

    static SoundCapture read(const std::string& path) {
        SoundCapture c;
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u32 = [&](size_t at) {
            uint32_t v = 0;
            for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
            return v;
        };
        auto u16 = [&](size_t at) {
            return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
        };
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) {
            c.error = path + ": not a WAV file";
            return c;
        }
        // Walk the chunks: a capture writes the plain 16-byte format, a sound card's file
        // writer the extensible one.
        size_t format = 0, at = 12, dataAt = 0, data = 0;
        while (at + 8 <= bytes.size()) {
            const size_t size = u32(at + 4);
            if (!bytes.compare(at, 4, "fmt ")) format = at + 8;
            if (!bytes.compare(at, 4, "data")) {
                dataAt = at + 8;
                data = size;
                break;
            }
            at += 8 + size + (size & 1);
        }
        if (!format || !dataAt) {
            c.error = path + ": no format or no samples";
            return c;
        }
        const uint16_t tag = u16(format);
        if ((tag != 1 && tag != 0xFFFE) || u16(format + 2) != 2 || u16(format + 14) != 16) {
            c.error = path + ": not 16-bit stereo PCM";
            return c;
        }
        c.rate = int(u32(format + 4));
        if (dataAt + data != bytes.size()) {
            c.error = path + ": its data size does not match the file";
            return c;
        }
        const size_t frames = data / 4;
        c.left.resize(frames);
        c.right.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            c.left[i] = float(int16_t(u16(dataAt + 4 * i))) / 32768.f;
            c.right[i] = float(int16_t(u16(dataAt + 2 + 4 * i))) / 32768.f;
        }
        return c;
    }

    size_t frames() const { return left.size(); }
    double seconds() const { return rate ? double(frames()) / rate : 0; }

    // A stretch of the capture, in seconds from its start (clamped to what there is).
    struct Span {
        size_t from = 0, to = 0;
    };
    Span span(double fromSeconds, double toSeconds) const {
        auto at = [&](double s) { return std::min(frames(), size_t(std::max(0.0, s) * rate)); };
        return {at(fromSeconds), std::max(at(fromSeconds), at(toSeconds))};
    }
    Span all() const { return {0, frames()}; }

    // The loudest sample of either side, in dB below full scale.
    double peakDb(Span s) const {
        float peak = 0;
        for (size_t i = s.from; i < s.to; ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        return peak > 0 ? 20 * std::log10(double(peak)) : -200;
    }

    // Loudness, gated as broadcast loudness is (without its frequency weighting): the mean
    // power of 400 ms blocks, leaving out silence (blocks under -70 dB) and then the quiet
    // between sounds (blocks more than 10 dB under the mean of the rest), in dB; -200 when
    // all is silent.
    double loudnessDb(Span s) const {
        const size_t block = size_t(rate) * 2 / 5;
        std::vector<double> powers;
        for (size_t b = s.from; block > 0 && b + block <= s.to; b += block) {
            double power = 0;
            for (size_t i = b; i < b + block; ++i)
                power += double(left[i]) * left[i] + double(right[i]) * right[i];
            powers.push_back(power / (2.0 * double(block)));
        }
        auto gatedMean = [&](double gate) {
            double sum = 0;
            int counted = 0;
            for (double p : powers)
                if (p >= gate) sum += p, ++counted;
            return counted ? sum / counted : 0.0;
        };
        const double absolute = gatedMean(1e-7);
        if (absolute <= 0) return -200;
        return 10 * std::log10(gatedMean(absolute * 0.1));
    }

    // How alike the two sides are: 1 when identical (mono), lower as they differ.
    double correlation(Span s) const {
        double ll = 0, rr = 0, lr = 0;
        for (size_t i = s.from; i < s.to; ++i) {
            ll += double(left[i]) * left[i];
            rr += double(right[i]) * right[i];
            lr += double(left[i]) * right[i];
        }
        return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
    }

    // Each side's level in dB (mean power of the whole span).
    double sideDb(Span s, bool rightSide) const {
        const std::vector<float>& v = rightSide ? right : left;
        double power = 0;
        for (size_t i = s.from; i < s.to; ++i) power += double(v[i]) * v[i];
        power /= double(std::max<size_t>(1, s.to - s.from));
        return power > 0 ? 10 * std::log10(power) : -200;
    }
};

}  // namespace pf::testing
