#pragma once

#include <QString>

namespace rs {

// Result codes of the archive writer and reader, numbered as the Zip family numbers them, so one
// table of texts serves both. 0 is success.
namespace zipcode {
constexpr int Ok = 0;
constexpr int UnexpectedEnd = 2; // archive or member data ends early
constexpr int FormatError = 3;   // not an archive, or a structure we refuse
constexpr int NoMemory = 4;
constexpr int SevereFormat = 5; // member data damaged: bad CRC, bad stream, wrong password
constexpr int UserAborted = 9;
constexpr int TempFile = 10;
constexpr int ReadError = 11;
constexpr int NothingToDo = 12;
constexpr int MissingArchive = 13;
constexpr int WriteError = 14;
constexpr int CreateError = 15;
constexpr int BadParameters = 16;
constexpr int InputMissing = 18;
} // namespace zipcode

// The text shown for a result code; "Unknown error" for codes without one.
QString zipErrorText(int code);

} // namespace rs
