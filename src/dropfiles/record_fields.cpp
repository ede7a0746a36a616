/*
 * Reads and writes fields at byte offsets counted from 0 in fixed-length records. The readers
 * accept an offset past the end and give empty text or 0; the writers expect a record of full
 * length, which CompletedRecord supplies for a short file.
 */
#include "dropfiles/record_fields.h"

#include <algorithm>

#include "platform/text.h"

namespace knowloft {

std::string RecordText(std::string_view record, size_t offset, size_t width) {
  return offset < record.size() ? std::string(record.substr(offset, width)) : "";
}

int16_t RecordInt16(std::string_view record, size_t offset) {
  // Bytes 0x2C 0x01 give 0x012C, that is 300; 0xFF 0xFF gives -1.
  uint16_t low = RecordByte(record, offset), high = RecordByte(record, offset + 1);
  return static_cast<int16_t>(low | (high << 8));
}

uint8_t RecordByte(std::string_view record, size_t offset) {
  return offset < record.size() ? static_cast<uint8_t>(record[offset]) : 0;
}

std::string RecordNulText(std::string_view record, size_t offset, size_t width) {
  std::string text = RecordText(record, offset, width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return Trim(text);
}

void PutRecordText(std::string& record, size_t offset, size_t width, std::string_view text) {
  // Text and replaced span have the same width, so later fields keep their offsets.
  record.replace(offset, width, PadRight(text, width));
}

void PutRecordInt16(std::string& record, size_t offset, int64_t value) {
  PutRecordByte(record, offset, static_cast<uint8_t>(value & 0xff));
  PutRecordByte(record, offset + 1, static_cast<uint8_t>((value >> 8) & 0xff));
}

void PutRecordByte(std::string& record, size_t offset, uint8_t value) {
  // There is no range check: the offset must lie inside the record.
  record[offset] = static_cast<char>(value);
}

std::string CompletedRecord(std::string_view bytes, std::string blank) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), blank.size()), blank.begin());
  return blank;
}

}  // namespace knowloft
