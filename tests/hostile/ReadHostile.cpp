// read_hostile <reader> <file> <folder>: hands one file to one reader of
// outside data, as the programs would, working in <folder>. Its exit status
// is 0 whatever the reader made of the file; a fault ends it otherwise. Its
// last line gives the most memory it held ("peak <n> kB").
//
// Readers: "import" (the whole import as game dk2, then the engine reading
// what it wrote), "bytecode" (the bytecode reader, frame scripts and class
// statics), "symbols" (the engine's symbols.bin with its clip trees), "jpeg"
// (the bitmap decoder, on the JPEG data from the file's first start-of-image
// marker on) and "save" (a save document loaded and saved again).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "Readers.h"

namespace {

std::vector<uint8_t> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: read_hostile <reader> <file> <folder>\n", stderr);
        return 2;
    }
    const std::string reader = argv[1], folder = argv[3];
    setenv("XDG_DATA_HOME", (folder + "/preferences").c_str(), 1);
    const std::vector<uint8_t> bytes = readAll(argv[2]);
    if (reader == "import") {
        readers::import(argv[2], folder);
    } else if (reader == "bytecode") {
        readers::bytecode(bytes.data(), bytes.size());
        readers::frameScripts(bytes.data(), bytes.size());
        readers::classStatics(bytes.data(), bytes.size());
    } else if (reader == "symbols") {
        readers::symbols(bytes.data(), bytes.size());
    } else if (reader == "jpeg") {
        size_t start = 0;
        while (start + 1 < bytes.size() && !(bytes[start] == 0xFF && bytes[start + 1] == 0xD8)) ++start;
        // A DefineBitsJPEG2 (the second of the bitmap reader's kinds) of character 1.
        std::vector<uint8_t> tag = {1, 1, 0};
        tag.insert(tag.end(), bytes.begin() + std::ptrdiff_t(std::min(start, bytes.size())), bytes.end());
        readers::bitmap(tag.data(), tag.size());
    } else if (reader == "save") {
        readers::saveDocument(bytes.data(), bytes.size());
    } else {
        std::fprintf(stderr, "unknown reader %s\n", reader.c_str());
        return 2;
    }
    std::printf("%s: read %s\n", reader.c_str(), argv[2]);
    // What a parent held before the exec does not count.
    std::printf("peak %ld kB\n", testsupport::peakMemoryKb());
    return 0;
}
