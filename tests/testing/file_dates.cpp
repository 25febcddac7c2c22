#include "testing/file_dates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace isp84::testing {

bool SetLastWriteDate(const std::string& path, const FileDate& date) {
  std::tm written{};
  written.tm_year = date.year - 1900;
  written.tm_mon = date.month - 1;
  written.tm_mday = date.day;
  written.tm_hour = date.hour;
  written.tm_min = date.minute;
  written.tm_isdst = -1;
  const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                             {.tv_sec = std::mktime(&written), .tv_nsec = 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace isp84::testing
