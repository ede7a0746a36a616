#include "dropfiles/drop_file_writer.h"

#include "dropfiles/call_info.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/dor_info.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sf_doors.h"
#include "dropfiles/tri_bbs.h"
#include "dropfiles/user_info.h"
#include "dropfiles/users_sys.h"

namespace knowloft {

namespace {

using DropFileWriter = void (*)(Door&);

// The writer of each kind; null for the kinds the BBS takes nothing back
// from (GTUSER.BBS, DOOR32.SYS, CHAIN.TXT, a described file, and the unused 5).
struct WriterChoice {
  int16_t kind;
  DropFileWriter write;
};
constexpr WriterChoice kWriters[] = {
    {kPcboardSys, WritePcboardSys}, {kUsersSys, WriteUsersSys},  {kDoorSys, WriteDoorSys},
    {kCallInfoBbs, WriteCallInfo},  {kDorInfoDef, WriteDorInfo}, {kSfDoorsDat, WriteSfDoors},
    {kUserInfoDat, WriteUserInfo},  {kTriBbsSys, WriteTriBbs},   {5, nullptr},
    {kGtUserBbs, nullptr},          {kDoor32Sys, nullptr},       {kChainTxt, nullptr},
    {kDescribedDropFile, nullptr},
};

const WriterChoice* WriterOf(int16_t kind) {
  for (const WriterChoice& choice : kWriters)
    if (choice.kind == kind) return &choice;
  // Null here means an unknown kind, unlike an entry whose write is null.
  return nullptr;
}

}  // namespace

bool WriteDropFile(Door& door) {
  const WriterChoice* choice = WriterOf(door.caller.DropFileType);
  if (!choice) return false;
  // Skipping a null writer still counts as success.
  if (choice->write) choice->write(door);
  return true;
}

bool HasWriteBack(int16_t kind) {
  const WriterChoice* choice = WriterOf(kind);
  return choice && choice->write;
}

}  // namespace knowloft
