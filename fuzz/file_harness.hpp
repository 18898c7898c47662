// For the tools that read files by name (kestrio, marvolt): the fuzzer's
// input is split into the files' contents, which are written into a scratch
// folder that the process works in, then the tool runs in-process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace plg_fuzz {

// The parts of an input are separated by this line.
constexpr std::string_view part_separator = "\n====\n";

// Splits `data` at every separator into at most `count` parts; the last part
// takes the rest, and missing parts are empty.
inline std::vector<std::string_view> split_parts(std::string_view data, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        std::size_t at = data.find(part_separator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(data.substr(0, at));
        data.remove_prefix(at + part_separator.size());
    }
    parts.push_back(data);
    parts.resize(count);
    return parts;
}

// Makes a scratch folder once per process and works in it.
inline void enter_scratch_folder() {
    static const bool entered = [] {
        char pattern[] = "/tmp/plg-fuzz-XXXXXX";
        const char *folder = ::mkdtemp(pattern);
        if (folder == nullptr || ::chdir(folder) != 0)
            std::abort();
        static std::string path = folder;
        std::atexit([] {
            if (::chdir("/") == 0)
                std::system(("rm -rf '" + path + "'").c_str());
        });
        return true;
    }();
    (void)entered;
}

// The choice byte and the `count` parts of an input, after entering the
// scratch folder. Empty when there is not even a choice byte.
struct FileInput {
    std::uint8_t choices;
    std::vector<std::string_view> parts;
};
inline std::optional<FileInput> file_input(const std::uint8_t *data, std::size_t size,
                                           std::size_t count) {
    if (size == 0)
        return std::nullopt;
    enter_scratch_folder();
    return FileInput{
        data[0],
        split_parts(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1), count)};
}

inline void write_file(const char *name, std::string_view content) {
    std::FILE *f = std::fopen(name, "wb");
    if (f == nullptr)
        std::abort();
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

// Removes the files an input made, whatever the tool left.
inline void remove_files(std::initializer_list<const char *> names) {
    for (const char *name : names)
        std::remove(name);
}

} // namespace plg_fuzz
