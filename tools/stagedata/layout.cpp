/*
 * Flattens the structs of layout.h into byte vectors, one function per file type. Every integer
 * passes through Put, so the order of the calls is the file format itself, with no tags or
 * padding.
 */
#include "layout.h"

namespace stagedata {
namespace {

// Going through unsigned keeps the shifts well defined and writes negatives in two's complement:
// -1 becomes ff ff ff ff, 300 becomes 2c 01 00 00.
void Put(Bytes& out, int v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xffu));
}

template <std::size_t N>
void PutAll(Bytes& out, const std::array<int, N>& a) {
  for (int v : a) Put(out, v);
}

}  // namespace

Bytes EncodeHeader(const SongHeader& h) {
  Bytes out;
  out.reserve(kHeaderBytes);
  Put(out, h.bpm);
  PutAll(out, h.levels);
  Put(out, h.back);
  Put(out, h.endtick);
  Put(out, h.ground);
  PutAll(out, h.borders);
  PutAll(out, h.layers);
  PutAll(out, h.fades);
  PutAll(out, h.keys);
  return out;
}

Bytes EncodeStage(const std::vector<StageRecord>& records) {
  Bytes out;
  out.reserve(4 + kRecordBytes * records.size());
  // Index of the last record, not the count: three records store 2, and an empty list stores -1.
  Put(out, static_cast<int>(records.size()) - 1);
  for (const StageRecord& r : records) {
    Put(out, r.onflag);
    Put(out, r.type);
    Put(out, r.movetype);
    Put(out, r.shottype);
    Put(out, r.gr);
    Put(out, r.color);
    Put(out, r.px);
    Put(out, r.py);
    Put(out, r.number);
    Put(out, r.parent);
    PutAll(out, r.input);
    PutAll(out, r.toggle);
  }
  return out;
}

Bytes EncodeChart(const std::vector<ChartRow>& rows) {
  Bytes out;
  out.reserve(4 + 12 * rows.size());
  Put(out, static_cast<int>(rows.size()));
  for (const ChartRow& r : rows) {
    Put(out, r.kind);
    Put(out, r.lane);
    Put(out, r.step);
  }
  return out;
}

}  // namespace stagedata
