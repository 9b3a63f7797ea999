#include "session/log_holds.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "frontend/file_commands.h"
#include "frontend/native_files.h"
#include "session/log_headers.h"
#include "terms/error.h"
#include "text/file_system.h"
#include "text/held_files.h"

namespace eng {
namespace {

struct Held {
    // Built in place by try_emplace, so that the file is moved only once
    // the map has its room.
    Held(HeldFile&& f, bool r) : file(std::move(f)), restorable(r) {}
    HeldFile file;
    bool restorable;
};

std::unordered_map<uint32_t, Held>& held_logs() {
    static std::unordered_map<uint32_t, Held> held;
    return held;
}

std::optional<uint32_t> key_of(const Term& log) {
    const Term& l = log.deref();
    if (!l.is_atom()) return std::nullopt;
    return l.as_atom().index();
}

Held* held(const Term& log) {
    const std::optional<uint32_t> key = key_of(log);
    if (!key) return nullptr;
    const auto it = held_logs().find(*key);
    return it == held_logs().end() ? nullptr : &it->second;
}

// File stays the caller's should memory run out.
void keep(const Term& log, HeldFile&& file, bool restorable) {
    held_logs().erase(*key_of(log));
    held_logs().try_emplace(*key_of(log), std::move(file), restorable);
}

// Log's native name, asked of the front end; nothing, and nothing shown,
// when the front end gives none or answers with an error.
std::optional<std::string> quiet_native(const Term& log) {
    if (!key_of(log)) return std::nullopt;
    try {
        return get_native_text(log);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// Runs Act on Log's native name: false when there is none or Act raises
// (bad_access is then shown when Warn, nothing otherwise).
bool on_native(const Term& log, bool warn, FunctionRef<void(const std::string& native)> act) {
    if (!key_of(log)) return false;
    try {
        if (warn) return on_native_file(log, act);
        const std::optional<std::string> native = quiet_native(log);
        if (!native) return false;
        act(*native);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

// Takes the file at Log's native name: held, in use, missing, no regular
// file, or, when it cannot be opened, nothing (bad_access is shown when
// Warn).  Restorable tells whether what the file holds gives a restore
// something.
std::optional<HeldFile::Outcome> take(const Term& log, bool warn, FunctionRef<bool(const HeldFile& file)> restorable) {
    std::optional<HeldFile> file;
    std::optional<HeldFile::Outcome> outcome;
    if (!on_native(log, warn, [&](const std::string& native) { outcome = HeldFile::take(native, file); }))
        return std::nullopt;
    if (outcome == HeldFile::Outcome::held) {
        const bool gives = restorable(*file);
        keep(log, std::move(*file), gives);
    }
    return outcome;
}

// Takes a leftover to remove it: what it holds does not matter.
bool take_to_remove(const Term& log) {
    return take(log, false, [](const HeldFile&) { return false; }) == HeldFile::Outcome::held;
}

// Makes the file at Log's native name, held, as Make makes it: claimed,
// taken when anything lies there, failed when it cannot be made
// (bad_access is shown when Warn).
LogClaim create(const Term& log, bool warn, std::optional<HeldFile>& file,
                FunctionRef<HeldFile::Outcome(const std::string& native, std::optional<HeldFile>& file)> make) {
    HeldFile::Outcome outcome = HeldFile::Outcome::exists;
    if (!on_native(log, warn, [&](const std::string& native) { outcome = make(native, file); })) return LogClaim::failed;
    return outcome == HeldFile::Outcome::held ? LogClaim::claimed : LogClaim::taken;
}

}  // namespace

LogClaim claim_log(const Term& log, std::string_view text, bool restorable, bool warn) {
    if (!key_of(log)) return LogClaim::failed;
    if (held(log)) return LogClaim::taken;
    std::optional<HeldFile> file;
    const LogClaim claim = create(log, warn, file, [&](const std::string& native, std::optional<HeldFile>& made) {
        return HeldFile::create(native, text, made);
    });
    if (claim != LogClaim::claimed) return claim;
    // A log made that cannot be held goes again.
    try {
        keep(log, std::move(*file), restorable);
    } catch (...) {
        file->remove();
        throw;
    }
    return claim;
}

bool log_is_regular_file(const Term& log) {
    const std::optional<std::string> native = quiet_native(log);
    if (!native) return false;
    try {
        return file_system::name_kind(file_system::os_path(*native, "open", 3)) == file_system::NameKind::regular;
    } catch (const EngineError&) {
        return false;
    }
}

LogClaim make_copy(const Term& file, int from) {
    std::optional<HeldFile> made;
    return create(file, false, made, [&](const std::string& native, std::optional<HeldFile>& copy) {
        return HeldFile::create_copy(native, from, copy);
    });
}

bool holds_log(const Term& log) { return held(log) != nullptr; }

bool log_in_use_elsewhere(const Term& log) {
    if (held(log)) return false;
    const std::optional<std::string> native = quiet_native(log);
    return native && HeldFile::in_use(*native);
}

bool take_leftover(const Term& log) {
    return held(log) || take(log, false, [&](const HeldFile&) { return !log_is_bare(log); }) == HeldFile::Outcome::held;
}

bool hold_log(const Term& log) {
    // A file that holds nothing gives a restore nothing, until it is
    // written.
    return held(log) || take(log, true, [](const HeldFile& file) { return !file.empty(); }) == HeldFile::Outcome::held;
}

void append_to_held_log(const Term& log, std::string_view text, bool restorable) {
    Held* h = held(log);
    if (!h) return;
    h->file.append(text);
    h->restorable = h->restorable || restorable;
}

bool held_log_restorable(const Term& log) {
    const Held* h = held(log);
    return h && h->restorable;
}

void rewrite_held_log(const Term& log, std::string_view head, uint64_t from, uint64_t to, bool restorable) {
    Held* h = held(log);
    if (!h) return;
    h->file.replace_keeping(head, from, to);
    h->restorable = h->restorable || restorable;
}

void let_go_of_log(const Term& log) {
    if (const std::optional<uint32_t> key = key_of(log)) held_logs().erase(*key);
}

void delete_log(const Term& log) {
    if (!held(log)) {
        if (!log_is_regular_file(log) || log_in_use_elsewhere(log)) return;
        if (!take_to_remove(log)) {
            // A file this engine cannot open to hold, which no engine
            // holds: deleted as any file is.
            if (!log_in_use_elsewhere(log)) my_delete_file(log);
            return;
        }
    }
    held(log)->file.remove();
    let_go_of_log(log);
}

void let_go_of_every_log() {
    for (auto& [key, h] : held_logs())
        if (!h.restorable) h.file.remove();
    held_logs().clear();
}

}  // namespace eng
