/*
 * Writes a clip as a 44-byte header plus 16-bit mono samples, and reads such files back by walking
 * their chunks. Numbers pass through the Put and Get helpers, which spell out little-endian order,
 * so the host's byte order does not matter. The reader loads the whole file first, then checks
 * that a chunk fits before touching its body.
 */
#include "platform/audio/wav_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/log.h"

namespace plat {
namespace {
void Put16(std::ofstream& f, uint16_t v) {
  const char b[2] = {char(v & 0xff), char(v >> 8)};
  f.write(b, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
  const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  f.write(b, 4);
}
uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const std::vector<int16_t> pcm = clip.ToPcm16();
  const uint32_t dataBytes = uint32_t(pcm.size() * 2);
  f.write("RIFF", 4);
  // Counts everything after this field: 36 header bytes plus the samples. 1000 samples make 2000
  // data bytes and a value of 2036.
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, uint32_t(clip.sampleRate()));
  Put32(f, uint32_t(clip.sampleRate() * 2));
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, dataBytes);
  for (int16_t s : pcm) Put16(f, uint16_t(s));
  return bool(f);
}

AudioClipPtr ReadWav(const std::string& path, std::string name) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened yields no bytes and fails the size test below.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto fail = [&](const char* why) {
    Log::Warning("audio: cannot read " + path + ": " + why);
    return AudioClipPtr();
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
    return fail("not a WAV file");
  }
  int channels = 0, rate = 0, bits = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint32_t size = Get32(&bytes[pos + 4]);
    const size_t body = pos + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > bytes.size() - body) return fail("truncated chunk");
    if (!std::memcmp(&bytes[pos], "fmt ", 4) && size >= 16) {
      if (Get16(&bytes[body]) != 1) return fail("not PCM");
      channels = Get16(&bytes[body + 2]);
      rate = int(Get32(&bytes[body + 4]));
      bits = Get16(&bytes[body + 14]);
    } else if (!std::memcmp(&bytes[pos], "data", 4)) {
      // The format fields are 0 until a format chunk is read, so data placed before it is refused
      // here too.
      if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) return fail("only 16-bit mono or stereo PCM");
      const size_t frames = size / (2 * size_t(channels));
      std::vector<int16_t> pcm(frames);
      for (size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += int16_t(Get16(&bytes[body + (i * channels + c) * 2]));
        // Division truncates towards zero: 5 and -2 give 1.
        pcm[i] = int16_t(sum / channels);
      }
      return AudioClip::FromPcm16(std::move(name), rate, pcm);
    }
    // An odd-sized chunk is followed by a pad byte that its size omits: size 5 at position 12
    // leads to 26.
    pos = body + size + (size & 1);
  }
  return fail("no data chunk");
}

}  // namespace plat
