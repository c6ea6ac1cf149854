/*
 * Keeps the vm's host-function lookup and its 1-based plug-in slots. loadPlugin tries several file
 * names with dlopen, checks the entry table's ABI version and takes the first library that passes.
 * The destructor unloads every slot.
 */
#include "Machine.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

std::string executableDirectory()
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length; on
    // failure the directory is empty and only the plain names are tried.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string s(path, static_cast<size_t>(n));
    const size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

bool endsWithIgnoringCase(const std::string &s, const char *suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Names to try for a plug-in file: the name itself, and for "dir/x.dll"
// also "dir/libx.so" and "dir/x.so". Bare names are tried beside the
// executable first, as the platform the names come from does.
std::vector<std::string> candidateFiles(const std::string &file)
{
    // For "x.dll" with the executable in /opt/app/, the order is /opt/app/x.dll, x.dll,
    // /opt/app/libx.so, libx.so, /opt/app/x.so, x.so.
    std::vector<std::string> names{file};
    if (endsWithIgnoringCase(file, ".dll")) {
        const size_t slash = file.rfind('/');
        const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        const std::string base = file.substr(dir.size(), file.size() - dir.size() - 4);
        names.push_back(dir + "lib" + base + ".so");
        names.push_back(dir + base + ".so");
    }
    std::vector<std::string> result;
    const std::string exeDir = executableDirectory();
    for (const std::string &n : names) {
        if (n.find('/') == std::string::npos && !exeDir.empty())
            result.push_back(exeDir + n);
        result.push_back(n);
    }
    return result;
}

}  // namespace

FmlVm::~FmlVm()
{
    for (int slot = 1; slot <= kPluginSlots; ++slot)
        unloadPlugin(slot);
}

int FmlVm::findHost(const char *name) const
{
    if (name == nullptr)
        return -1;
    // Linear scan; the first case-insensitive match wins.
    for (size_t i = 0; i < hosts.size(); ++i) {
        if (strcasecmp(hosts[i].name.c_str(), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void FmlVm::unloadPlugin(int slot)
{
    // Expects a slot from 1 to kPluginSlots.
    PluginSlot &s = plugins[slot - 1];
    if (s.library != nullptr)
        dlclose(s.library);
    s = PluginSlot();
}

bool FmlVm::loadPlugin(const char *file, int slot)
{
    if (file == nullptr || slot < 1 || slot > kPluginSlots)
        return false;
    for (const std::string &candidate : candidateFiles(file)) {
        void *library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            continue;
        auto entry = reinterpret_cast<FmlPluginEntry>(dlsym(library, FML_PLUGIN_ENTRY_SYMBOL));
        const FmlPluginTable *table = entry != nullptr ? entry() : nullptr;
        if (table == nullptr || table->abi_version != FML_PLUGIN_ABI_VERSION
            || (table->count > 0 && table->functions == nullptr)) {
            dlclose(library);
            continue;
        }
        // The old plug-in is dropped only after a new one passes, so a failed load leaves the slot
        // as it was.
        unloadPlugin(slot);
        plugins[slot - 1].library = library;
        plugins[slot - 1].table = table;
        return true;
    }
    return false;
}
