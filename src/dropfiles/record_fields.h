// Fields of the PCBoard files' fixed-length records: texts as stored
// (blank-padded), int16 fields of two bytes low byte first, byte fields that
// hold a number's code. A record the file holds only in part is completed
// from a blank record of its layout, so that its missing fields read empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace knowloft {

// `width` bytes at `offset`, as stored.
std::string RecordText(std::string_view record, size_t offset, size_t width);
int16_t RecordInt16(std::string_view record, size_t offset);
uint8_t RecordByte(std::string_view record, size_t offset);
// Every NUL byte of the field a blank, then trimmed (texts that some BBSes
// fill with NULs).
std::string RecordNulText(std::string_view record, size_t offset, size_t width);

// `text` blank-padded or cut to `width`.
void PutRecordText(std::string& record, size_t offset, size_t width, std::string_view text);
// The low 16 bits of `value`.
void PutRecordInt16(std::string& record, size_t offset, int64_t value);
void PutRecordByte(std::string& record, size_t offset, uint8_t value);

// `bytes` laid over `blank`: what the file lacks comes from `blank`, and
// anything beyond the record's length is not part of it.
std::string CompletedRecord(std::string_view bytes, std::string blank);

}  // namespace knowloft
