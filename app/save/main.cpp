// runehold-save: looks at and edits the save in a data folder (the preference store and the
// statistics file), and exports or imports a whole save as one file.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/SaveExport.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveSchema.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "persistence/StoredNumber.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/FileKeyValueStore.h"

namespace {

using runehold::CryptedPlayerPrefs;

// Exit codes: the command did what was asked / could not (absent key, unreadable or refused file) /
// the command line is wrong.
constexpr int kOk = 0;
// This is also what has returns for a key that is not stored, and what main returns for any
// std::exception that reaches it.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Printed to stdout when help is asked for. The text is kept by hand, so a command or type added
// in Tool::Run or ParseType has to be added here too.
constexpr const char* kUsageText =
    "usage: runehold-save [--data DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Looks at and edits the save in a data folder (default: the game's own, $RUNEHOLD_DATA_DIR,\n"
    "else $XDG_DATA_HOME/runehold, else ~/.local/share/runehold). Close the game first: it saves\n"
    "over changes made while it runs.\n"
    "\n"
    "commands:\n"
    "  get KEY [TYPE]        print the value stored under a game key (TYPE: text, the default,\n"
    "                        int, long, float, bigint or flag)\n"
    "  set KEY TYPE VALUE    store a value under a game key\n"
    "  has KEY               say whether an entry is stored under the key (exit 1 when not)\n"
    "  delete KEY            remove the key's entry (exit 1 when there was none)\n"
    "  list-names            print every stored name (digests of the game's keys)\n"
    "  raw                   print every stored name and value as the store keeps them, tab-separated\n"
    "  stats                 print the play statistics: code, part and value, tab-separated\n"
    "  export FILE [--force] write the whole save to one file (--force replaces an existing FILE)\n"
    "  import FILE           replace the whole save with an exported one; a damaged or foreign file\n"
    "                        changes nothing\n"
    "  set-aside             move the save (all its files) into a new folder set-aside-<time> of the\n"
    "                        data folder, so that the game starts anew; nothing is deleted\n"
    "  help                  print this text\n"
    "\n"
    "Exit status: 0 done, 1 the command could not be carried out, 2 a wrong command line.\n";

// Thrown wherever the command line turns out to be wrong. It does not derive from std::exception,
// so main catches it separately and answers with the message, a hint and kUsage.
struct UsageError {
    std::string message;
};

// Messages go to stderr, so that stdout carries only the results and can be piped or parsed.
void Error(const std::string& message) {
    std::fprintf(stderr, "runehold-save: %s\n", message.c_str());
}

// Stored names and values of the game are hex and base64; anything else that could break the line
// layout (control bytes, backslashes) is written as \xNN.
std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // A plain char may be signed, and bytes from 0x80 up would then compare as less than 0x20.
        // Through the unsigned value they pass unescaped, so UTF-8 text stays readable.
        auto u = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so that an escape in the output can't be confused with
        // stored text: a tab comes out as \x09 and a backslash as \x5c.
        if (u < 0x20 || u == 0x7f || c == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

// Writes by length and not as a C string, so a value with a zero byte inside is printed whole.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// False both for a path that is not there and for one that is not a directory. stat follows
// symbolic links, so a link to a folder counts as a folder.
bool FolderExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

enum class ValueType { Text, Int, Long, Float, BigInt, Flag };

// Names are matched exactly, in lower case; "string" is accepted as a second name for text. An
// unknown name is a usage error, so it ends with exit code 2.
ValueType ParseType(const std::string& name) {
    if (name == "text" || name == "string") return ValueType::Text;
    if (name == "int") return ValueType::Int;
    if (name == "long") return ValueType::Long;
    if (name == "float") return ValueType::Float;
    if (name == "bigint") return ValueType::BigInt;
    if (name == "flag") return ValueType::Flag;
    throw UsageError{"unknown type '" + name + "' (text, int, long, float, bigint or flag)"};
}

// The name stays empty when no words were given, which main reports. The arguments do not include
// the name itself.
struct Command {
    std::string name;
    std::vector<std::string> args;
    bool force = false;
};

// Carries out one command. Each handler first checks its argument count, then does its work and
// returns the exit code; a wrong command line leaves by a UsageError instead of a return value.
class Tool {
  public:
    explicit Tool(Command command) : command_(std::move(command)) {}

    // The word help never needs a branch here, because main answers it before a Tool is made.
    int Run() {
        const std::string& c = command_.name;
        if (c == "get") return Get();
        if (c == "set") return Set();
        if (c == "has") return Has();
        if (c == "delete") return Delete();
        if (c == "list-names") return ListNames();
        if (c == "raw") return Raw();
        if (c == "stats") return Stats();
        if (c == "export") return Export();
        if (c == "import") return Import();
        if (c == "set-aside") return SetAside();
        throw UsageError{"unknown command '" + c + "'"};
    }

  private:
    // Both bounds are inclusive: get passes 1 and 2, so its TYPE may be left out. The handlers
    // call this before they touch a file, so a wrong count can't leave anything half done.
    void Arguments(size_t least, size_t most, const char* form) const {
        if (command_.args.size() < least || command_.args.size() > most)
            throw UsageError{std::string("usage: runehold-save [--data DIR] ") + form};
        if (command_.force && command_.name != "export") throw UsageError{"--force is for export only"};
    }

    // Reading needs a save to read; a folder that is not there is most likely a mistyped --data.
    bool NeedFolder() const {
        // The path already reflects --data, since ParseCommandLine sets the override before the
        // command runs. Set and Import do not make this check and go on without an existing
        // folder.
        const std::string folder = platform::DataFolder::Path();
        if (FolderExists(folder)) return true;
        Error("no data folder at " + folder);
        return false;
    }

    // Opens the store on the first call and returns the same object afterwards. CryptedPlayerPrefs
    // is handed this very object, so a handler has to call this before it uses CryptedPlayerPrefs,
    // and what is changed there is what SaveStore writes.
    platform::FileKeyValueStore& OpenStore() {
        if (!store_) {
            store_ =
                std::make_shared<platform::FileKeyValueStore>(platform::FileKeyValueStore::DefaultPath());
            CryptedPlayerPrefs::SetStore(store_);
        }
        return *store_;
    }

    // OpenStore must have run before, as store_ is dereferenced without a test. Set and Delete
    // change the store through CryptedPlayerPrefs and report success only if this returns true.
    bool SaveStore() {
        if (store_->Save()) return true;
        Error("cannot save " + store_->path() + ": " + store_->lastError());
        return false;
    }

    // The one place that builds this path, so that Stats, Export and Import work on the same file.
    static std::string StatisticsPath() {
        return platform::DataFolder::File(runehold::StatisticsFile::FileName(""));
    }

    int Get() {
        Arguments(1, 2, "get KEY [TYPE]");
        const std::string& key = command_.args[0];
        // The type is parsed before the folder is looked at, so a misspelled type is exit code 2
        // even where there is no save.
        ValueType type = command_.args.size() > 1 ? ParseType(command_.args[1]) : ValueType::Text;
        if (!NeedFolder()) return kFailed;
        OpenStore();
        CryptedPlayerPrefs::Entry entry = CryptedPlayerPrefs::ReadEntry(key);
        // Every state but Valid ends the command here with its own message, so the code below the
        // switch can rely on entry.value.
        switch (entry.state) {
            case CryptedPlayerPrefs::EntryState::Absent:
                Error(key + ": not stored");
                return kFailed;
            case CryptedPlayerPrefs::EntryState::Tampered:
                Error(key + ": the stored value fails its digest check; the game reads its default");
                return kFailed;
            case CryptedPlayerPrefs::EntryState::Undecodable:
                Error(key + ": the stored value cannot be decoded; the game reads its default");
                return kFailed;
            case CryptedPlayerPrefs::EntryState::Valid:
                break;
        }
        namespace stored = runehold::stored;
        const std::string& text = entry.value;
        // Stays empty when the stored text does not parse as the asked type; that is the one
        // failure tested after the switch.
        std::optional<std::string> shown;
        const char* typeName = "";
        switch (type) {
            case ValueType::Text:
                // Text is printed as stored, without the escapes that list-names and raw use.
                shown = text;
                break;
            case ValueType::Int:
                typeName = "int";
                if (auto v = stored::ParseInt(text)) shown = stored::FormatInt(*v);
                break;
            case ValueType::Long:
                typeName = "long";
                if (auto v = stored::ParseLong(text)) shown = stored::FormatInt(*v);
                break;
            case ValueType::Float:
                typeName = "float";
                if (auto v = stored::ParseFloat(text)) shown = stored::FormatFloat(*v);
                break;
            case ValueType::BigInt:
                typeName = "bigint";
                // As the game reads it: a stored infinity becomes the largest single-precision value.
                if (auto v = stored::ParseDouble(text))
                    shown = stored::FormatDouble(std::isinf(*v) ? CryptedPlayerPrefs::kInfinityReadsAs
                                                                : runehold::BigInt(*v).value);
                break;
            case ValueType::Flag:
                typeName = "flag";
                // Only the number 1 is a set flag: a stored 2 prints as 0, while text that is no
                // integer at all leaves shown empty.
                if (auto v = stored::ParseInt(text)) shown = *v == 1 ? "1" : "0";
                break;
        }
        // Not reached for text, which sets shown in any case, so typeName is filled whenever this
        // message is built.
        if (!shown) {
            Error(key + ": the stored text \"" + Printable(text) + "\" is not a " + typeName +
                  "; the game reads its default");
            return kFailed;
        }
        PrintLine(*shown);
        return kOk;
    }

    // Works in two steps: the switch checks the value and prepares the write, and only then is the
    // store opened, changed and saved. A refused value therefore leaves the store unopened.
    int Set() {
        Arguments(3, 3, "set KEY TYPE VALUE");
        const std::string& key = command_.args[0];
        ValueType type = ParseType(command_.args[1]);
        const std::string& value = command_.args[2];
        namespace stored = runehold::stored;
        // Builds the error and leaves the throw to the caller, so that each case visibly ends
        // where its value is refused.
        auto refuse = [&](const char* what) -> UsageError {
            return UsageError{"'" + value + "' is not " + what};
        };
        // Parse everything before the store is touched.
        std::function<void()> write;
        switch (type) {
            case ValueType::Text:
                // Capturing by reference is fine here: key and value refer to command_.args, which
                // lives as long as the Tool.
                write = [&] { CryptedPlayerPrefs::SetString(key, value); };
                break;
            case ValueType::Int: {
                auto v = stored::ParseInt(value);
                if (!v) throw refuse("a 32-bit integer");
                // This only warns; the value is stored all the same.
                WarnOutOfRange(key, *v);
                // The number is copied into the closure because v ends with this case block, while
                // write runs after the switch. The closures below copy theirs for the same reason.
                write = [&key, n = *v] { CryptedPlayerPrefs::SetInt(key, n); };
                break;
            }
            case ValueType::Long: {
                auto v = stored::ParseLong(value);
                if (!v) throw refuse("a 64-bit integer");
                write = [&key, n = *v] { CryptedPlayerPrefs::SetLong(key, n); };
                break;
            }
            case ValueType::Float: {
                auto v = stored::ParseFloat(value);
                if (!v) throw refuse("a single-precision number");
                write = [&key, x = *v] { CryptedPlayerPrefs::SetFloat(key, x); };
                break;
            }
            case ValueType::BigInt: {
                auto v = stored::ParseDouble(value);
                // A NaN is refused even if the text parses as one.
                if (!v || std::isnan(*v)) throw refuse("a number");
                write = [&key, x = *v] { CryptedPlayerPrefs::SetBigInt(key, runehold::BigInt(x)); };
                break;
            }
            case ValueType::Flag: {
                // -1 stands for neither word matched, so a value such as "yes" is refused below.
                int bit = -1;
                if (value == "1" || value == "true") bit = 1;
                if (value == "0" || value == "false") bit = 0;
                if (bit < 0) throw refuse("a flag (1, 0, true or false)");
                // A flag is stored as the integer 1 or 0, which is the form get reads back for the
                // type flag.
                write = [&key, bit] { CryptedPlayerPrefs::SetInt(key, bit); };
                break;
            }
        }
        if (type == ValueType::Text && value.empty())
            std::fprintf(stderr, "runehold-save: note: the game reads an empty text as absent\n");
        OpenStore();
        write();
        return SaveStore() ? kOk : kFailed;
    }

    // The game reads a stored integer outside its key's range as the default: say so.
    static void WarnOutOfRange(const std::string& key, int32_t value) {
        // A key that FindIntKey does not know gives no warning. Both ends of the range are
        // allowed: with a range of 0 to 10, 10 passes silently and 11 is reported.
        auto k = runehold::save::FindIntKey(key);
        if (!k || (value >= k->min && value <= k->max)) return;
        std::fprintf(stderr,
                     "runehold-save: warning: the game accepts %s from %d to %d; it will read %d as its "
                     "default %d\n",
                     key.c_str(), k->min, k->max, value, k->defaultValue);
    }

    // The answer is given twice, as a word on stdout and as the exit code. A folder that is not
    // there also gives kFailed, but then nothing is printed on stdout.
    int Has() {
        Arguments(1, 1, "has KEY");
        if (!NeedFolder()) return kFailed;
        OpenStore();
        bool has = CryptedPlayerPrefs::HasKey(command_.args[0]);
        PrintLine(has ? "yes" : "no");
        return has ? kOk : kFailed;
    }

    int Delete() {
        Arguments(1, 1, "delete KEY");
        const std::string& key = command_.args[0];
        if (!NeedFolder()) return kFailed;
        OpenStore();
        // Asked first so that an absent key is reported as a failure and the store is not saved
        // for nothing.
        if (!CryptedPlayerPrefs::HasKey(key)) {
            Error(key + ": not stored; nothing deleted");
            return kFailed;
        }
        CryptedPlayerPrefs::DeleteKey(key);
        return SaveStore() ? kOk : kFailed;
    }

    int ListNames() {
        Arguments(0, 0, "list-names");
        if (!NeedFolder()) return kFailed;
        // Goes through the stored entries directly and not through CryptedPlayerPrefs, so entries
        // whose values can't be decoded are listed too.
        for (const auto& [name, value] : OpenStore().entries()) PrintLine(Printable(name));
        return kOk;
    }

    int Raw() {
        Arguments(0, 0, "raw");
        if (!NeedFolder()) return kFailed;
        // Printable turns a tab inside a name or value into \x09, so the one real tab on each line
        // is the separator.
        for (const auto& [name, value] : OpenStore().entries())
            PrintLine(Printable(name) + "\t" + Printable(value));
        return kOk;
    }

    int Stats() {
        Arguments(0, 0, "stats");
        if (!NeedFolder()) return kFailed;
        const std::string path = StatisticsPath();
        platform::FileRead read = platform::ReadWholeFile(path);
        // No file is a normal state and counts as success. The notes of this command start with
        // '#', which sets them apart from the tab-separated entries.
        if (read.status == platform::ReadStatus::Missing) {
            PrintLine("# no statistics file at " + path + "; the game starts an empty record");
            return kOk;
        }
        if (read.status == platform::ReadStatus::Failed) {
            Error(read.error);
            return kFailed;
        }
        using runehold::StatisticsFile;
        StatisticsFile::Decoded d = StatisticsFile::Decode(read.bytes);
        // A damaged file and one that holds some other object both fail, but with separate
        // messages, because the game treats them differently: it keeps the first and overwrites
        // the second.
        if (d.kind == StatisticsFile::Kind::Damaged) {
            Error(path + " cannot be read (" + d.error +
                  "); the game leaves the statistics unloaded and does not save over the file");
            return kFailed;
        }
        if (d.kind == StatisticsFile::Kind::OtherObject) {
            Error(path + ": " + d.error + "; the game reads it as an empty record and saves over it");
            return kFailed;
        }
        // The store is needed only for the data version, so it is opened after the statistics file
        // has proved readable.
        OpenStore();
        // The current version is passed as the default, so a save without this key counts as
        // current and gets no note below.
        const std::string version =
            CryptedPlayerPrefs::GetString("DataVersion", runehold::StatisticsStorage::kCurrentDataVersion);
        PrintLine("# " + path + ": " + std::to_string(d.record.size()) + " entries");
        if (!d.record.statisticsId.empty()) PrintLine("# id " + Printable(d.record.statisticsId));
        // A different version is only noted; the entries are still printed after it.
        if (version != runehold::StatisticsStorage::kCurrentDataVersion)
            PrintLine("# the game does not read this file: the stored data version is " + Printable(version));
        // The record is kept as parallel lists: the same index in dataIds, dataParts and
        // dataValues makes up one entry.
        for (size_t i = 0; i < d.record.size(); ++i)
            PrintLine(Printable(d.record.dataIds[i]) + "\t" + Printable(d.record.dataParts[i]) + "\t" +
                      std::to_string(d.record.dataValues[i]));
        return kOk;
    }

    int Export() {
        Arguments(1, 1, "export FILE [--force]");
        const std::string& file = command_.args[0];
        if (!NeedFolder()) return kFailed;
        // Anything but Missing counts as existing, so a file that is there but can't be read is
        // not replaced without --force either.
        if (!command_.force && platform::ReadWholeFile(file).status != platform::ReadStatus::Missing) {
            Error(file + " exists; choose another name, or add --force to replace it");
            return kFailed;
        }
        std::string error;
        // Gathers the store's entries and the statistics file into one object, or returns nothing
        // and fills error.
        auto save = runehold::SaveExport::Collect(OpenStore(), StatisticsPath(), error);
        if (!save) {
            Error("nothing exported: " + error);
            return kFailed;
        }
        if (!platform::WriteFileAtomically(file, runehold::SaveExport::Encode(*save), 0, error)) {
            Error("nothing exported: " + error);
            return kFailed;
        }
        PrintLine("exported " + std::to_string(save->entries.size()) + " entries" +
                  (save->statisticsFile ? " and the statistics" : " (no statistics file)") + " to " + file);
        return kOk;
    }

    // Everything that can refuse the import comes before Restore: reading the file, decoding it
    // whole, and checking the store it would replace. Until then a failure can promise that
    // nothing was changed.
    int Import() {
        Arguments(1, 1, "import FILE");
        const std::string& file = command_.args[0];
        platform::FileRead read = platform::ReadWholeFile(file);
        // Unlike in Stats, a missing file is an error here, because the user named it.
        if (read.status != platform::ReadStatus::Ok) {
            Error("cannot import: " + read.error + "; nothing was changed");
            return kFailed;
        }
        runehold::SaveExport::Decoded decoded = runehold::SaveExport::Decode(read.bytes);
        if (!decoded.ok) {
            Error("cannot import " + file + ": " + decoded.error + "; nothing was changed");
            return kFailed;
        }
        std::string error;
        platform::FileKeyValueStore& store = OpenStore();
        // Has to come after OpenStore, which gives CryptedPlayerPrefs the store this question is
        // about. Any reported problem stops the import.
        if (!CryptedPlayerPrefs::storeProblem().empty()) {
            Error("cannot import over " + CryptedPlayerPrefs::storeProblem() + "; nothing was changed");
            return kFailed;
        }
        // Both flags must be read before Restore, which puts new files in place; afterwards they
        // would no longer tell whether there was an older save to mention.
        const bool hadStore = platform::ReadWholeFile(store.path()).status == platform::ReadStatus::Ok;
        const bool hadStatistics =
            platform::ReadWholeFile(StatisticsPath()).status == platform::ReadStatus::Ok;
        // From this call on, the error message no longer says that nothing was changed.
        if (!runehold::SaveExport::Restore(decoded.save, store, StatisticsPath(), error)) {
            Error("cannot import " + file + ": " + error);
            return kFailed;
        }
        // Collects the paths of the replaced files, each with a space in front to follow "kept
        // as". With a store but no statistics file beforehand, only the store's path is named;
        // with neither, the line is left out.
        std::string kept;
        if (hadStore) kept += " " + platform::GenerationPath(store.path(), 1);
        if (hadStatistics) kept += " " + platform::GenerationPath(StatisticsPath(), 1);
        PrintLine("imported " + std::to_string(decoded.save.entries.size()) + " entries" +
                  (decoded.save.statisticsFile ? " and the statistics" : " (no statistics)") + " from " +
                  file);
        if (!kept.empty()) PrintLine("the replaced save is kept as" + kept);
        return kOk;
    }

    // Works on the folder as a whole and does not open the store. An empty target means failure,
    // with the reason in error.
    int SetAside() {
        Arguments(0, 0, "set-aside");
        if (!NeedFolder()) return kFailed;
        std::string error;
        const std::string target = runehold::SaveFolder::SetAside(platform::DataFolder::Path(), error);
        if (target.empty()) {
            Error("nothing set aside: " + error);
            return kFailed;
        }
        PrintLine("the save is set aside in " + target + "; the game starts anew");
        return kOk;
    }

    // Kept for the whole run, since handlers hold references into its arguments.
    Command command_;
    // Null until OpenStore runs; ownership is shared because CryptedPlayerPrefs is given the same
    // pointer.
    std::shared_ptr<platform::FileKeyValueStore> store_;
};

// Options ("--" and a name) may stand anywhere; a lone "--" ends them. CLI11 reads them; the command
// and its arguments are the words left, checked by the command itself.
Command ParseCommandLine(int argc, char** argv, bool& help) {
    Command command;
    std::vector<std::string> words;
    std::string folder;
    CLI::App app;
    // Called without arguments, this removes CLI11's own help flag, which would leave parse by an
    // exception derived from ParseError and end up as a usage error below. The flag added further
    // down just sets help for main.
    app.set_help_flag();
    // Without this CLI11 would throw at an argument it does not know. Here such words end up in
    // remaining(), where the loop below tells a negative number from an unknown option.
    app.allow_extras();
    // Forbids giving the flag a value, as in --help=no; the same goes for --force. The error this
    // raises is reworded in the catch block.
    app.add_flag("-h,--help", help)->disable_flag_override();
    app.add_flag("--force", command.force)->disable_flag_override();
    // When --data is given more than once, the last one counts instead of being an error. The
    // pointer is kept to ask later whether the option was given at all.
    CLI::Option* data =
        app.add_option("--data", folder)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("words", words);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's messages are recognised by their wording and put in this tool's terms. If the
        // wording changes with the library, the message falls through to the last throw and is
        // shown as it is, still as a usage error.
        const std::string what = e.what();
        if (what.rfind("--data", 0) == 0) throw UsageError{"--data needs a folder"};
        if (what.find("disallowed flag override") != std::string::npos) {
            // The option's name is the message up to its first space; the dashes are added if
            // CLI11 left them out.
            const std::string name = what.substr(0, what.find(' '));
            throw UsageError{(name.rfind("--", 0) == 0 ? name : "--" + name) + " takes no value"};
        }
        throw UsageError{what};
    }
    // What CLI11 did not take: an option it does not know (a single '-' may start a value: set KEY int
    // -5, and such words are the command's).
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;  // the end of the options; CLI11 gave the words after it to `words`
        // Refuses --foo and -x, but lets -5 and a lone "-" through as words.
        if (extra.rfind("--", 0) == 0 ||
            (extra.size() > 1 && extra[0] == '-' && !(extra[1] >= '0' && extra[1] <= '9')))
            throw UsageError{"unknown option '" + extra + "'"};
        // Appended after the words CLI11 took itself: for "set KEY int -5" the list is set, KEY,
        // int and then -5, which suits set because VALUE is its last argument.
        words.push_back(extra);
    }
    // The count tells an option given with an empty folder, which is refused, from one not given,
    // which leaves the default. The override has to be set here, before any command asks for a
    // path.
    if (data->count() > 0) {
        if (folder.empty()) throw UsageError{"--data needs a folder"};
        platform::DataFolder::SetOverride(folder);
    }
    // The first word is the command and the rest its arguments: "get KEY int" gives the name get
    // and the arguments KEY and int.
    if (!words.empty()) {
        command.name = words.front();
        command.args.assign(words.begin() + 1, words.end());
    }
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        bool help = false;
        Command command = ParseCommandLine(argc, argv, help);
        // Help wins over whatever command stands beside it, but not over an error in the options,
        // which ParseCommandLine has already thrown.
        if (help || command.name == "help") {
            std::fputs(kUsageText, stdout);
            return kOk;
        }
        if (command.name.empty()) throw UsageError{"no command given"};
        // The handler's return value becomes the exit status; errors that are thrown are turned
        // into one by the handlers below.
        return Tool(std::move(command)).Run();
    } catch (const UsageError& e) {
        Error(e.message);
        std::fputs("Try 'runehold-save --help'.\n", stderr);
        return kUsage;
    } catch (const std::exception& e) {
        // Catches what the libraries throw, such as a failed allocation, so that the tool ends
        // with a message and an exit code instead of being terminated.
        Error(e.what());
        return kFailed;
    }
}
