// A Windows program started from the Start menu or Explorer has no stderr at all: the lines Linux
// shows in the terminal would be lost. When stderr leads nowhere it is opened on the log file
// beside the settings (the run's lines appended), and a run that fails shows its lines in a
// message box, as Windows programs report a failure. Started from a console or with stderr
// redirected (the tests, a script), stderr stays where it was.
#include "platform/run_log.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/user_folders.h"
#include "platform/windows/utf8.h"

namespace {

// The log file's path and where this run's lines start in it; set by startRunLog when stderr
// goes to the log, read by endRunLog.
std::wstring logPath;
long runStart = 0;

// The longest part of the log shown in the box, in bytes; a run's lines are a few.
constexpr long kMostShown = 4096;

constexpr int kStderrDescriptor = 2;

bool stderrLeadsSomewhere() {
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

namespace platform {

void startRunLog() {
    if (stderrLeadsSomewhere()) return;
    const std::string settings = userSettingsFolder();
    if (settings.empty()) return;
    const std::filesystem::path folder =
        std::filesystem::path(windows::wideFromUtf8(settings)) / L"cycle-arena";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::wstring path = (folder / L"cycle-arena.log").wstring();
    // stderr of a program started without handles has no file under it, and the C runtime's
    // freopen refuses such a stream: the log's descriptor is put in place as descriptor 2 and
    // the stream pointed at it.
    std::FILE* log = _wfopen(path.c_str(), L"ab");
    if (log == nullptr) return;
    const bool moved = _dup2(_fileno(log), kStderrDescriptor) == 0;
    std::fclose(log);
    if (!moved) return;
    // Deliberate: msvcrt's FILE is a public record; a stream without a file is marked -2 there,
    // and nothing but these two fields ties it to a descriptor.
    stderr->_file = kStderrDescriptor;
    stderr->_flag = _IOWRT;
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(kStderrDescriptor)));
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    logPath = path;
    runStart = static_cast<long>(_lseek(kStderrDescriptor, 0, SEEK_END));
}

void endRunLog(int status) {
    if (logPath.empty() || status == 0) return;
    std::fflush(stderr);
    std::FILE* log = _wfopen(logPath.c_str(), L"rb");
    if (log == nullptr) return;
    std::fseek(log, 0, SEEK_END);
    const long end = std::ftell(log);
    const long from = std::max(runStart, end - kMostShown);
    std::string lines(static_cast<std::size_t>(std::max(0L, end - from)), '\0');
    std::fseek(log, from, SEEK_SET);
    lines.resize(std::fread(lines.data(), 1, lines.size(), log));
    std::fclose(log);
    if (lines.empty()) return;
    const std::wstring text = windows::wideFromUtf8(lines) + L"\n(kept in " + logPath + L")";
    MessageBoxW(nullptr, text.c_str(), L"cycle-arena", MB_OK | MB_ICONERROR);
}

}  // namespace platform
