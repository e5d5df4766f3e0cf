// Sound files written in memory: the inverse of the decoder, for the data generator and
// the tests that need sound files of known content.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

enum class GWSoundFormat { Wav16, WavFloat, Flac16, OggVorbis };

// Encodes interleaved samples (-1 to 1, clipped) of `channels` channels at `rate` frames a
// second into `out`; false when the encoder refuses the parameters or writes short.
bool GWEncodeSound(const std::vector<float>& interleaved, int channels, int rate, GWSoundFormat format,
                   std::string& out);

}  // namespace GlimmerwickPlatform
