// GetCustParamPath and GetCustXmlPath on the sample devices, one
// customization mode each, beside "reads": the same sources read with plain
// system calls, which is what every call must cost at least. The region-table
// mode is fixed while the library loads, so each mode runs in a child process
// that loads the library afresh with its device image.
//
//   cust_path_bench [benchmark flags]        Google Benchmark run, ratio table per mode
//   cust_path_bench --calls=MODE:FUNC N      N calls in one child, for strace -c -f
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"

namespace {

using PathFn = void (*)(char *, size_t);

// What one call reads: the files it opens and the directories it probes, as
// device paths inside the image.
struct Mode {
    const char *name;
    std::string image;
    std::vector<const char *> paramReads;
    std::vector<const char *> probes;
};

const char *const COUNTRY_XML = "/chip_prod/etc/audio/ce_country/ce_country.xml";
const char *const PROPERTIES = "/data/properties";
const char *const VENDOR_COUNTRY = "/data/oeminfo/18.bin";
const char *const BOARD_ID = "/proc/device-tree/rootparam/qcom,boardid";

std::string g_image;
std::vector<std::string> g_paramReads;
std::vector<std::string> g_xmlProbes;
PathFn g_xmlPath = nullptr;
PathFn g_paramPath = nullptr;

void CallPath(PathFn fn)
{
    char buffer[256] = "dir/audio_param.bin";
    fn(buffer, sizeof(buffer));
    benchmark::DoNotOptimize(buffer);
}

void BmXmlPath(benchmark::State &state)
{
    for (auto _ : state) {
        CallPath(g_xmlPath);
    }
}

void BmParamPath(benchmark::State &state)
{
    for (auto _ : state) {
        CallPath(g_paramPath);
    }
}

void Probe(const std::vector<std::string> &dirs)
{
    for (const std::string &dir : dirs) {
        struct stat info {};
        if (access(dir.c_str(), R_OK) == 0 && stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            return;
        }
    }
}

void ReadWhole(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    char chunk[4096];
    while (read(fd, chunk, sizeof(chunk)) > 0) {
    }
    close(fd);
}

void BmXmlReads(benchmark::State &state)
{
    for (auto _ : state) {
        Probe(g_xmlProbes);
    }
}

void BmParamReads(benchmark::State &state)
{
    for (auto _ : state) {
        Probe(g_xmlProbes);
        for (const std::string &file : g_paramReads) {
            ReadWhole(file);
        }
    }
}

std::string BenchImageDir()
{
    return QUORVANTIS_SAMPLE_DEVICES;
}

// A default-mode device: a parameter root, a vendor country outside the
// table, no country XML.
std::string MakeDefaultImage()
{
    char dir[] = "/tmp/quorvantis-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        return {};
    }
    const std::string root = dir;
    for (const char *sub : {"/odm", "/odm/etc", "/odm/etc/acdbdata", "/odm/etc/acdbdata/normal", "/data",
                            "/data/oeminfo"}) {
        mkdir((root + sub).c_str(), 0755);
    }
    FILE *vendor = fopen((root + VENDOR_COUNTRY).c_str(), "w");
    FILE *properties = fopen((root + PROPERTIES).c_str(), "w");
    if (vendor != nullptr) {
        fputs("qz/other", vendor);
        fclose(vendor);
    }
    if (properties != nullptr) {
        fputs("persist.sys.locale=en-GB\n", properties);
        fclose(properties);
    }
    return root;
}

std::vector<Mode> Modes(const std::string &defaultImage)
{
    // The region table reads the XML, the locale, the vendor country and the
    // board identifier; the others read the CE switch, the XML (absent or a
    // CE list), the locale when there is a list, and the vendor country.
    return {
        {"region", BenchImageDir() + "/sample-device", {COUNTRY_XML, PROPERTIES, VENDOR_COUNTRY, BOARD_ID}, {"/odm/etc/acdbdata/"}},
        {"ce", BenchImageDir() + "/ce-device", {PROPERTIES, COUNTRY_XML, PROPERTIES},
         {"/odm/etc/acdbdata/", "/product/etc/acdbdata/", "/vendor/etc/acdbdata/"}},
        {"vendor", BenchImageDir() + "/vendor-device", {PROPERTIES, VENDOR_COUNTRY},
         {"/odm/etc/acdbdata/", "/product/etc/acdbdata/"}},
        {"default", defaultImage, {PROPERTIES, VENDOR_COUNTRY}, {"/odm/etc/acdbdata/"}},
    };
}

// In the child: the library loaded afresh on the mode's image.
bool LoadFor(const Mode &mode)
{
    setenv("QUORVANTIS_ROOT", mode.image.c_str(), 1);
    // Lines are dropped, as the device's log service keeps them from the process.
    unsetenv("QUORVANTIS_LOG");
    unsetenv("QUORVANTIS_PROPERTIES");
    void *library = dlopen(QUORVANTIS_LIBRARY_FILE, RTLD_NOW);
    if (library == nullptr) {
        fprintf(stderr, "cust_path_bench: %s\n", dlerror());
        return false;
    }
    g_xmlPath = reinterpret_cast<PathFn>(dlsym(library, "GetCustXmlPath"));
    g_paramPath = reinterpret_cast<PathFn>(dlsym(library, "GetCustParamPath"));
    g_image = mode.image;
    for (const char *file : mode.paramReads) {
        g_paramReads.push_back(mode.image + file);
    }
    for (const char *dir : mode.probes) {
        g_xmlProbes.push_back(mode.image + dir);
    }
    return g_xmlPath != nullptr && g_paramPath != nullptr;
}

int RunMode(const Mode &mode, int argc, char **argv)
{
    if (!LoadFor(mode)) {
        return 1;
    }
    printf("\n==== %s mode: %s\n", mode.name, mode.image.c_str());
    fflush(stdout);
    const std::string suffix = std::string("/") + mode.name;
    qvbench::AddReference("reads/xml" + suffix, BmXmlReads, 0);
    qvbench::AddReference("reads/param" + suffix, BmParamReads, 0);
    qvbench::AddCompared("GetCustXmlPath" + suffix, "reads/xml" + suffix, BmXmlPath, 0);
    qvbench::AddCompared("GetCustParamPath" + suffix, "reads/param" + suffix, BmParamPath, 0);
    return qvbench::RunWithRatios(argc, argv, "reads alone");
}

int CountCalls(const Mode &mode, const std::string &function, long count)
{
    if (!LoadFor(mode)) {
        return 1;
    }
    const PathFn fn = function == "GetCustXmlPath" ? g_xmlPath : g_paramPath;
    for (long i = 0; i < count; ++i) {
        CallPath(fn);
    }
    return 0;
}

template <typename Body>
int InChild(Body body)
{
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const int status = body();
        fflush(stdout);
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string defaultImage = MakeDefaultImage();
    const std::vector<Mode> modes = Modes(defaultImage);
    int status = 0;
    if (argc == 3 && strncmp(argv[1], "--calls=", 8) == 0) {
        const std::string what = argv[1] + 8;
        const size_t colon = what.find(':');
        for (const Mode &mode : modes) {
            if (colon != std::string::npos && what.compare(0, colon, mode.name) == 0) {
                status = InChild([&] { return CountCalls(mode, what.substr(colon + 1), atol(argv[2])); });
            }
        }
    } else {
        for (const Mode &mode : modes) {
            status |= InChild([&] { return RunMode(mode, argc, argv); });
        }
    }
    std::string cleanup = "rm -rf '" + defaultImage + "'";
    if (!defaultImage.empty() && system(cleanup.c_str()) != 0) {
        status = 1;
    }
    return status;
}
