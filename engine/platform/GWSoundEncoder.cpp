// Encoding through libsndfile's virtual I/O into a string.
#include "engine/platform/GWSoundEncoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace GlimmerwickPlatform {

namespace {

// Encodes float samples into a sound file held in a string. GWEncodeSound hands libsndfile five
// callbacks and a Sink, which stands in for a file: its bytes are the content and pos the offset
// that the callbacks share. The encoder can therefore seek back and rewrite what it has already
// written, and the string is taken over once the encoder is closed.
struct Sink {
  std::string bytes;
  sf_count_t pos = 0;
};
sf_count_t SinkLength(void* u) { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); }
sf_count_t SinkSeek(sf_count_t off, int whence, void* u) {
  Sink* s = static_cast<Sink*>(u);
  const sf_count_t t = whence == SEEK_SET ? off : whence == SEEK_CUR ? s->pos + off : SinkLength(u) + off;
  if (t < 0) return -1;
  s->pos = t;
  return t;
}
sf_count_t SinkRead(void* buf, sf_count_t n, void* u) {
  Sink* s = static_cast<Sink*>(u);
  // A seek may leave pos beyond the end; the difference is then negative and counts as nothing to
  // read.
  const sf_count_t take = std::max<sf_count_t>(0, std::min(n, SinkLength(u) - s->pos));
  if (take > 0) std::memcpy(buf, s->bytes.data() + s->pos, static_cast<size_t>(take));
  s->pos += take;
  return take;
}
sf_count_t SinkWrite(const void* buf, sf_count_t n, void* u) {
  Sink* s = static_cast<Sink*>(u);
  const size_t end = static_cast<size_t>(s->pos + n);
  // Grows only when the write passes the end: with 100 bytes held, 10 bytes at 40 overwrite in
  // place, while 10 at 95 make it 105. A gap left by a seek is filled with zeros.
  if (s->bytes.size() < end) s->bytes.resize(end);
  std::memcpy(&s->bytes[static_cast<size_t>(s->pos)], buf, static_cast<size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t SinkTell(void* u) { return static_cast<Sink*>(u)->pos; }

int FormatCode(GWSoundFormat format) {
  switch (format) {
    case GWSoundFormat::Wav16:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case GWSoundFormat::WavFloat:
      return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case GWSoundFormat::Flac16:
      return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case GWSoundFormat::OggVorbis:
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  }
  // No valid format, so sf_open_virtual refuses it and GWEncodeSound returns false.
  return 0;
}

}  // namespace

bool GWEncodeSound(const std::vector<float>& interleaved, int channels, int rate, GWSoundFormat format,
                   std::string& out) {
  out.clear();
  if (channels <= 0) return false;
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = FormatCode(format);
  Sink sink;
  SF_VIRTUAL_IO vio{SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
  SNDFILE* f = sf_open_virtual(&vio, SFM_WRITE, &info, &sink);
  if (!f) return false;
  // Without clipping, samples beyond -1 to 1 could wrap round when converted to integers.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // Whole frames only: 7 values in 2 channels give 3 frames, and the last value is dropped.
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
  const bool ok = sf_writef_float(f, interleaved.data(), frames) == frames;
  sf_close(f);
  // Taken only after sf_close, which finishes the file through the callbacks and so still needs
  // the sink.
  out = std::move(sink.bytes);
  return ok;
}

}  // namespace GlimmerwickPlatform
