#include "app/runner/CrashReport.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/runner/Options.h"

#if defined(__linux__)
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#define PF_CRASH_HANDLERS 1
#endif

namespace app::crash {

namespace fs = std::filesystem;

std::string ReportPath(const std::function<const char*(const char*)>& env) {
    const std::string folder = StateFolder(env);
    return folder.empty() ? std::string() : folder + "crash.txt";
}

namespace {

std::string gNotice;

std::string moveAside(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return {};
    std::string signal = "a fatal signal", scene, frame;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto field = [&line](std::string_view name, std::string& out) {
            if (line.rfind(name, 0) == 0) out = line.substr(name.size());
        };
        field("signal: ", signal);
        field("scene: ", scene);
        field("frame: ", frame);
    }
    in.close();
    std::string what = "the last run crashed (" + signal;
    if (!scene.empty()) what += " in scene \"" + scene + "\"";
    if (!frame.empty()) what += " at frame " + frame;
    const fs::path kept = fs::path(path).parent_path() / "last-crash.txt";
    fs::rename(path, kept, ec);
    if (ec) return what + "); its report: " + path + " (not moved aside: " + ec.message() + ")";
    return what + "); its report is kept in " + kept.string();
}

}  // namespace

const std::string& LastRunNotice() { return gNotice; }

std::string TakeLastReport(const std::string& path) {
    gNotice = moveAside(path);
    return gNotice;
}

#if PF_CRASH_HANDLERS

namespace {

// Everything the handler reads, made before any crash: it may not allocate, lock or use stdio.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT"};
constexpr int kSignalCount = int(std::size(kSignals));
constexpr size_t kPathMax = 4096, kSceneMax = 256;
constexpr int kMaxFrames = 64;

char gPath[kPathMax];     // "" = standard error only
char gFolders[kPathMax];  // the path's folder, cut at each '/' in turn to make its parents
char gVersion[512];
// The scene is written into the slot the handler is not told to read, then published, so a
// crash halfway through a copy still reads a whole name.
char gScene[2][kSceneMax];
std::atomic<int> gSceneSlot{0};
std::atomic<long> gFrame{0};  // 0: before the first frame, as in the log
struct sigaction gPrevious[kSignalCount];
volatile sig_atomic_t gCrashing = 0;
bool gArmed = false;
// A stack of its own, so that a crash from a stack overflow still gets its report.
alignas(16) char gAltStack[64 * 1024];

static_assert(std::atomic<long>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// A line being put together in a fixed buffer.
struct Line {
    char text[kPathMax + 256];
    size_t size = 0;
    Line& add(const char* s) {
        while (*s && size < sizeof text) text[size++] = *s++;
        return *this;
    }
    Line& add(long n) {
        char digits[24];
        int count = 0;
        const bool negative = n < 0;
        unsigned long u = negative ? 0ul - static_cast<unsigned long>(n) : n;
        do digits[count++] = char('0' + u % 10);
        while ((u /= 10) && count < int(sizeof digits));
        if (negative) add("-");
        while (count && size < sizeof text) text[size++] = digits[--count];
        return *this;
    }
    void writeTo(int fd) const {
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd, text + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += size_t(n);
        }
    }
};

void makeFolders() {
    for (char* p = gFolders + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        ::mkdir(gFolders, 0700);
        *p = '/';
    }
    ::mkdir(gFolders, 0700);
}

void writeReport(int fd, const char* signalName) {
    Line head;
    head.add(gVersion).add("\nsignal: ").add(signalName).add("\nscene: ");
    head.add(gScene[gSceneSlot.load(std::memory_order_acquire)]);
    head.add("\nframe: ").add(gFrame.load(std::memory_order_relaxed)).add("\nbacktrace:\n");
    head.writeTo(fd);
    void* frames[kMaxFrames];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, kMaxFrames), fd);
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
    int index = 0;
    while (index < kSignalCount - 1 && kSignals[index] != sig) ++index;
    if (!gCrashing) {
        gCrashing = 1;
        const int savedErrno = errno;
        int fd = -1;
        if (gPath[0]) {
            makeFolders();
            fd = ::open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        }
        Line say;
        say.add("the game crashed (").add(kSignalNames[index]).add(")");
        if (fd >= 0) {
            writeReport(fd, kSignalNames[index]);
            ::close(fd);
            say.add("; its report: ").add(gPath).add("\n").writeTo(STDERR_FILENO);
        } else {
            if (gPath[0]) say.add("; cannot write ").add(gPath);
            say.add("; its report follows\n").writeTo(STDERR_FILENO);
            writeReport(STDERR_FILENO, kSignalNames[index]);
        }
        errno = savedErrno;
    }
    // Then what would have happened without us: the handler that was there before (a
    // sanitizer's), or the default, which ends the process with this signal.
    const struct sigaction& before = gPrevious[index];
    ::sigaction(sig, &before, nullptr);
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
        before.sa_sigaction(sig, info, context);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // delivered as the handler returns; a fault instead faults again
}

void copyInto(char* to, size_t capacity, std::string_view from) {
    const size_t n = std::min(from.size(), capacity - 1);
    if (n > 0) std::memcpy(to, from.data(), n);  // an empty view may hold no pointer at all
    to[n] = '\0';
}

}  // namespace

void Arm(const std::string& path, const std::string& version) {
    copyInto(gPath, sizeof gPath, path);
    copyInto(gFolders, sizeof gFolders,
             path.empty() ? std::string() : fs::path(path).parent_path().string());
    copyInto(gVersion, sizeof gVersion, version);
    // The first backtrace loads the unwinder, which allocates: done here, not in the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    // A stack set up before (a sanitizer's, sized for its own report) is kept.
    stack_t alt{};
    if (::sigaltstack(nullptr, &alt) == 0 && (alt.ss_flags & SS_DISABLE)) {
        alt.ss_sp = gAltStack;
        alt.ss_size = sizeof gAltStack;
        alt.ss_flags = 0;
        ::sigaltstack(&alt, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
    gArmed = true;
}

bool Armed() { return gArmed; }

void NoteScene(std::string_view name, std::string_view more) {
    const int next = 1 - gSceneSlot.load(std::memory_order_relaxed);
    copyInto(gScene[next], kSceneMax, name);
    const size_t used = std::strlen(gScene[next]);
    copyInto(gScene[next] + used, kSceneMax - used, more);
    gSceneSlot.store(next, std::memory_order_release);
}

void NoteFrame(long frame) { gFrame.store(frame, std::memory_order_relaxed); }

#else  // no signals to catch (the browser): nothing is armed, nothing noted.

void Arm(const std::string&, const std::string&) {}
bool Armed() { return false; }
void NoteScene(std::string_view, std::string_view) {}
void NoteFrame(long) {}

#endif

}  // namespace app::crash
