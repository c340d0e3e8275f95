// zel-resource-index: writes the resource index configuration assets for an assets folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/resource-index/ResourceIndexer.h"

namespace fs = std::filesystem;

namespace {
const char* kHelp = R"(Usage: zel-resource-index ASSETS_DIR OUTPUT_DIR

Scans ASSETS_DIR and writes OUTPUT_DIR/Configs/ResourceEx.json (only files whose names carry
ids) and OUTPUT_DIR/Configs/ResourceFiles.json (every file). Files are rewritten only when
their content changes. Hidden files and the Configs/ folder are not indexed.

Each file gives one record: its asset path (folder and name without extension; the double
extensions .prefab.json, .mat.json, .mesh.json and .sprite.json count as one), its folder with
a trailing "/", its name, and the tags and ids of its name. Files that share an asset path
(Hero_1.png beside Hero_1.prefab.json) give one record.

Naming rule: the name is cut into words at every character that is not a letter or a digit.
Words made only of digits are the ids, in their order in the name; the other words are tags.
  Road_12_3_5.prefab.json  ->  tags [Road], ids [12, 3, 5]
  Music_2-Calm.ogg         ->  tags [Music, Calm], ids [2]
  Theme2.png               ->  tags [Theme2], ids []   (digits glued to letters are no id)
An id is a 32-bit integer: longer runs of digits are tags.
)";

// Returns true when the file already holds the text, leaving its modification time alone, or when
// the new text has replaced it. A file that can't be opened counts as changed.
bool WriteIfChanged(const fs::path& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (in) {
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == text) return true;
  }
  // The temporary file lies beside the target, so the rename stays within one file system and a
  // reader sees either the old content or the new one, not a half-written file.
  fs::path temp = file;
  temp += ".tmp";
  {
    // The inner block closes the stream before the rename, so buffered text is already handed
    // over.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << text)) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  return !ec;
}
}  // namespace

int main(int argc, char** argv) {
  // Help that was asked for goes to standard output with exit code 0; a wrong number of arguments
  // prints the same text to the error stream with 2.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kHelp;
    return 0;
  }
  if (argc != 3) {
    std::cerr << kHelp;
    return 2;
  }
  const fs::path assets = argv[1];
  const fs::path output = argv[2];
  if (!fs::is_directory(assets)) {
    std::cerr << "zel-resource-index: not a folder: " << assets << "\n";
    return 1;
  }
  std::error_code ec;
  // A folder that already exists is not an error.
  fs::create_directories(output / "Configs", ec);
  if (ec) {
    std::cerr << "zel-resource-index: can't create " << output / "Configs"
              << ": " << ec.message() << "\n";
    return 1;
  }
  // One scan feeds both files, so they describe the same state of the folder.
  auto entries = ResourceIndex::Scan(assets);
  // If the first file can't be written, the second is not tried. The output depends only on the
  // sorted entries, so an unchanged folder gives the same text and neither file is touched.
  bool ok = WriteIfChanged(output / "Configs" / "ResourceEx.json",
                           ResourceIndex::ToJson(entries, true).dump(1) + "\n") &&
            WriteIfChanged(output / "Configs" / "ResourceFiles.json",
                           ResourceIndex::ToJson(entries, false).dump(1) + "\n");
  if (!ok) {
    std::cerr << "zel-resource-index: can't write the index in " << output << "\n";
    return 1;
  }
  return 0;
}
