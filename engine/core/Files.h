#pragma once
// Whole-file text I/O and the game's folders.
#include <optional>
#include <string>

namespace engine {

class Files {
public:
    // The whole file as text, a UTF-8 byte-order mark removed; none when missing or unreadable.
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Writes through a temporary file and a rename, so a reader never sees half a file.
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);
    static bool CreateDirectories(const std::string& path);

    // Where the shipped resources (Config/, fonts) live: HEROCITY_DATA_ROOT, else the source tree.
    static std::string DataPath();
    static void SetDataPath(const std::string& path);
    // The persistent per-user data folder: --data-dir / HEROCITY_DATA_DIR, else
    // $XDG_DATA_HOME/herocity, else ~/.local/share/herocity. Created on first use.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Why `dir` cannot be a data folder, whatever its permissions: it names something that is not
    // a folder, or the folder it would be made in is missing. None when it can serve.
    static std::optional<std::string> DataFolderRefusal(const std::string& dir);
    // Creates the folder and proves it writable by writing and removing a probe file; the reason
    // when either fails.
    static std::optional<std::string> PrepareWritableFolder(const std::string& dir);

    // A text resource by name under the data path ("Config/ThirdPersonConfig"); the name is
    // tried as given and with ".json" and ".txt". Names that climb out of the data path are refused.
    static std::optional<std::string> TextResource(const std::string& name);
};

}  // namespace engine
