// The location numbers the error trap writes to HTCHWK.ERR and the logs: one
// for each file the door reads at start-up, so that a sysop's error line
// tells which file failed. 0 stands for a place that carries none. Each
// number is used once.
#pragma once

namespace knowloft {

inline constexpr int kDoorConfigLocation = 10;  // the door configuration file
inline constexpr int kCallInfoLocation = 20;    // CALLINFO.BBS
inline constexpr int kDoorSysLocation = 30;     // DOOR.SYS
inline constexpr int kDoor32SysLocation = 32;   // DOOR32.SYS
inline constexpr int kChainTxtLocation = 34;    // CHAIN.TXT
inline constexpr int kDorInfoLocation = 40;     // DORINFOx.DEF
inline constexpr int kGtUserLocation = 45;      // GTUSER.BBS
inline constexpr int kPcboardSysLocation = 50;  // PCBOARD.SYS and PCBOARD.DAT
inline constexpr int kUsersSysLocation = 55;    // USERS.SYS
inline constexpr int kTriBbsLocation = 73;      // TRIBBS.SYS
inline constexpr int kUserInfoLocation = 75;    // USERINFO.DAT
inline constexpr int kSfDoorsLocation = 120;    // SFDOORS.DAT
inline constexpr int kDescribedLocation = 130;  // a described drop file and its description

}  // namespace knowloft
