// Encodes test voices as Ogg Vorbis with libvorbisenc.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

namespace vrd::testing {

// A mono sine of `seconds` at `rate`, followed by `silent_seconds` of zeros.
inline std::vector<std::uint8_t> EncodeOggTone(int rate, double seconds,
                                               double silent_seconds = 0) {
  // Runs the whole libvorbisenc pipeline in memory: header packets first, then the samples through
  // analysis and bitrate management into packets, which the Ogg stream gathers into pages appended
  // to the result. The encoder states are cleared before returning.
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, 1, rate, 0.1f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::vector<std::uint8_t> out;
  ogg_page page;
  // A page's header and body lie in separate buffers; the file needs them back to back.
  const auto append = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header;
  ogg_packet header_comment;
  ogg_packet header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  // The three header packets must open the stream in this order. Flushing after them makes the
  // audio start on a fresh page, as Vorbis requires.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  while (ogg_stream_flush(&stream, &page) != 0) append(page);

  const int tone = static_cast<int>(rate * seconds);
  const int total = tone + static_cast<int>(rate * silent_seconds);
  float** buffer = vorbis_analysis_buffer(&dsp, total);
  for (int i = 0; i < total; ++i) {
    // A step of 0.05 radians per sample is about 175 Hz at a rate of 22050.
    buffer[0][i] = i < tone ? 0.5f * static_cast<float>(std::sin(i * 0.05)) : 0.0f;
  }
  vorbis_analysis_wrote(&dsp, total);
  // Zero samples mark the end of the input, so that the encoder also hands out its last blocks.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      // Pageout yields only pages that are full enough; the flush after the loop writes the
      // remainder.
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) append(page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) append(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace vrd::testing
