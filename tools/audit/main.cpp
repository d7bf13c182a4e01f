// dovreth-audit: every screen of the app in both themes at several window sizes, checked as a
// reader sees it (contrast, touch targets, placement, the cards of a trick).
//   dovreth-audit [--resources DIR] [--strict] [--sheet DIR] [--theme light|dark] [--size WxH]
// Findings print one a line on standard output; a summary goes to standard error.
// --strict exits with 1 on any finding. --theme and --size narrow the run; the settings left
// run side by side, one worker process each, on the cores this process may use.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "engine/Log.h"
#include "tools/audit/ContactSheet.h"
#include "tools/audit/ScreenCheck.h"
#include "tools/audit/ScreenTour.h"

namespace {

int Usage() {
    std::cerr << "usage: dovreth-audit [--resources DIR] [--strict] [--sheet DIR] [--theme light|dark] [--size WxH]\n";
    return 2;
}

std::string SheetName(const ScreenTour::Setting& s) {
    return std::string(s.dark ? "dark" : "light") + "-" + std::to_string(s.width) + "x" + std::to_string(s.height);
}

const char* const CHECKS[] = {"contrast", "target", "placement", "cards", "markup"};

// What one setting's tour found: its finding lines, their count per check, the stops.
struct Result {
    std::string findings;
    std::map<std::string, int> counts;
    int stops = 0;
    bool ok = true;  // false: the worker running it died
};

Result RunSetting(const ScreenTour::Setting& setting, const std::string& resources, const std::string& sheetDir) {
    Result result;
    ContactSheet all, mainScreens;
    int part = 0;
    auto flush = [&] {
        if (all.count() == 0) return;
        char n[32];
        std::snprintf(n, sizeof n, "-%02d.png", ++part);
        all.Write(sheetDir + "/" + SheetName(setting) + n, setting.dark);
        all.Clear();
    };
    ScreenTour tour(resources, setting);
    result.stops = tour.Run([&](const std::string& screen, bool main, ScreenCheck& check) {
        for (const auto& f : check.findings()) {
            result.findings += f.line + "\n";
            ++result.counts[f.check];
        }
        if (sheetDir.empty()) return;
        all.Add(screen, check.picture());
        if (main) mainScreens.Add(screen, check.picture());
        if (all.count() == 36) flush();
    });
    if (!sheetDir.empty()) {
        flush();
        mainScreens.Write(sheetDir + "/main-" + SheetName(setting) + ".png", setting.dark);
    }
    return result;
}

// A result crosses from a worker to the parent as text: a header line of counts, then the
// findings.
std::string Encode(const Result& r) {
    std::string out = std::to_string(r.stops);
    for (const char* check : CHECKS) out += " " + std::to_string(r.counts.count(check) ? r.counts.at(check) : 0);
    return out + "\n" + r.findings;
}

Result Decode(const std::string& text) {
    Result r;
    const size_t eol = text.find('\n');
    std::istringstream header(text.substr(0, eol));
    header >> r.stops;
    for (const char* check : CHECKS)
        if (int n = 0; header >> n && n) r.counts[check] = n;
    if (eol == std::string::npos || !header) {
        r.ok = false;
        return r;
    }
    r.findings = text.substr(eol + 1);
    return r;
}

// The cores this process may run on (taskset and cgroup limits included).
int Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Each setting's tour runs in a worker process of its own, as many at once as there are
// cores: the tours share nothing, and a process each keeps the font and drawing libraries'
// caches out of each other's way. Workers are started before this process draws anything.
std::vector<Result> RunAll(const std::vector<ScreenTour::Setting>& settings, const std::string& resources,
                           const std::string& sheetDir) {
    std::vector<Result> results(settings.size());
    const int cores = Cores();
    if (cores == 1 || settings.size() == 1) {
        for (size_t i = 0; i < settings.size(); ++i) results[i] = RunSetting(settings[i], resources, sheetDir);
        return results;
    }
    // The biggest screens take longest: start them first.
    std::vector<size_t> order(settings.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return settings[a].width * settings[a].height > settings[b].width * settings[b].height;
    });
    struct Worker {
        pid_t pid;
        size_t index;
        std::FILE* out;
    };
    std::vector<Worker> running;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        auto it = std::find_if(running.begin(), running.end(), [&](const Worker& w) { return w.pid == pid; });
        if (it == running.end()) return;
        std::rewind(it->out);
        std::string text;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, it->out)) > 0;) text.append(buffer, n);
        std::fclose(it->out);
        Result r = Decode(text);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.ok = false;
        if (!r.ok)
            std::cerr << "dovreth-audit: the tour in " << settings[it->index].Label() << " did not finish\n";
        results[it->index] = std::move(r);
        running.erase(it);
    };
    for (size_t i : order) {
        while (static_cast<int>(running.size()) >= cores) reap();
        std::FILE* out = std::tmpfile();
        if (!out) {
            results[i] = RunSetting(settings[i], resources, sheetDir);
            continue;
        }
        std::cout.flush();
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string text = Encode(RunSetting(settings[i], resources, sheetDir));
            const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
            _exit(written ? 0 : 1);
        }
        if (pid < 0) {
            std::fclose(out);
            results[i] = RunSetting(settings[i], resources, sheetDir);
            continue;
        }
        running.push_back({pid, i, out});
    }
    while (!running.empty()) reap();
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = DOVRETH_SOURCE_RESOURCES, sheetDir, theme, size;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--strict") strict = true;
        else if (a == "--resources") {
            if (!value(resources)) return Usage();
        } else if (a == "--sheet") {
            if (!value(sheetDir)) return Usage();
        } else if (a == "--theme") {
            if (!value(theme) || (theme != "light" && theme != "dark")) return Usage();
        } else if (a == "--size") {
            if (!value(size)) return Usage();
        } else return Usage();
    }
    std::vector<std::pair<int, int>> sizes = {{1080, 2340}, {720, 1280}, {1536, 2048}, {1600, 900}};
    if (!size.empty()) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100) return Usage();
        sizes = {{w, h}};
    }
    if (!sheetDir.empty()) std::filesystem::create_directories(sheetDir);
    // The app's own log would drown the findings; errors it logs are the content checker's job.
    engine::Log::SetQuiet(true);

    std::vector<ScreenTour::Setting> settings;
    for (bool dark : {false, true}) {
        if (!theme.empty() && dark != (theme == "dark")) continue;
        for (auto [w, h] : sizes) settings.push_back({dark, w, h});
    }
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Result> results = RunAll(settings, resources, sheetDir);
    std::map<std::string, int> counts;
    int total = 0, stops = 0;
    bool failed = false;
    for (const Result& r : results) {
        std::cout << r.findings;
        for (const auto& [check, n] : r.counts) counts[check] += n, total += n;
        stops += r.stops;
        failed = failed || !r.ok;
    }
    std::cout << std::flush;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cerr << "dovreth-audit: " << stops << " screens, " << total << " findings";
    for (const char* check : CHECKS) std::cerr << ", " << check << " " << counts[check];
    std::fprintf(stderr, "; %.1f s\n", seconds);
    if (failed) return 3;
    return strict && total > 0 ? 1 : 0;
}
