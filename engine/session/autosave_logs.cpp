#include "session/autosave_logs.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/drawn_colours.h"
#include "diagram/window_drawing.h"
#include "editing/session_services.h"
#include "frontend/file_commands.h"
#include "frontend/frontend_wrappers.h"
#include "frontend/messages.h"
#include "frontend/protocol.h"
#include "model/captions.h"
#include "model/containment.h"
#include "session/autosave_records.h"
#include "session/log_headers.h"
#include "session/log_holds.h"
#include "session/log_start.h"
#include "session/undo_ring.h"
#include "support/atom_helpers.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/record_writing.h"

namespace eng {
namespace {

const Atom autosave_file_is_a("autosave_file_is"), translation_info_a("translation_info");

std::string preferences_folder() {
    const Term dir = Term::var();
    if (!facts().first(Term::compound("use_pref_dir", {dir}))) return "";
    return atomic_text(dir).value_or("");
}

std::optional<std::string> text_of(const Term& t) {
    if (t.deref().is_atomic()) return atomic_text(t);
    return code_list_text(t);
}

bool top_level(const Term& model) { return model.deref().is_atom() && is_toplevel(model); }

Term only_header(const Term& model) {
    return Term::list({Term::compound("top_level_is", {model})});
}

// A log of a new model under the first free name that Name gives in the
// preferences folder.
void start_new_model_log(const Term& model, const Term& name) {
    start_log(model, preferences_folder() + "/" + atomic_text(name).value_or(""), new_model_header(), log_is_bare);
}

// The model's translation info becomes that of a log with no record yet.
void renew_translation_info(const Term& model) {
    facts().retractall(Term::compound(translation_info_a, {model, Term::var()}));
    facts().assertz(Term::compound(translation_info_a, {model, only_header(model)}));
}

bool is_log_of(const Term& model, const Term& log) {
    TrailScope undo;
    return facts().first(Term::compound(autosave_file_is_a, {model, log}));
}

}  // namespace

bool log_of_another_model(const Term& model, const Term& log) {
    const Term other = Term::var();
    TrailScope undo;
    return autosave_file_is(other, log, [&] { return !identical(other, model); });
}

Term numbered_log_name(const std::string& stem, int n) {
    return Term::atom_from_internal(n == 1 ? stem + ".vrx" : stem + "-" + std::to_string(n) + ".vrx");
}

std::vector<Term> numbered_logs(const std::string& stem) {
    std::string pattern;
    for (char c : stem) {
        if (std::string_view("*?[]{}\\").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    std::vector<std::pair<long, Term>> found;
    const std::vector<Term> files =
        list_matching_files(Term::atom_from_internal(pattern + "-*.vrx")).value_or(std::vector<Term>{});
    for (const Term& file : files) {
        const std::string name = atomic_text(file).value_or("");
        if (!name.starts_with(stem + "-") || !name.ends_with(".vrx") || name.size() < stem.size() + 6) continue;
        const std::string_view digits =
            std::string_view(name).substr(stem.size() + 1, name.size() - stem.size() - 1 - 4);
        if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long n = std::stol(std::string(digits));
        if (n >= 2) found.emplace_back(n, file);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Term> logs;
    for (const auto& [n, file] : found) logs.push_back(file);
    return logs;
}

namespace {

// How a model's log is to be claimed: its stem, its header, and which
// leftover may give way to it.  Kept while the claim fails, so that each
// later record tries again.
struct LogPlan {
    std::string stem;
    Term header;
    std::function<bool(const Term& log)> may_replace;
};

std::unordered_map<uint32_t, LogPlan>& waiting_claims() {
    static std::unordered_map<uint32_t, LogPlan> waiting;
    return waiting;
}

// Model writes the log it has just made: a log that cannot be noted as
// Model's is deleted again, so that no file is left that no model writes.
void note_claimed_log(const Term& model, const Term& log) {
    try {
        facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
    } catch (...) {
        try {
            const SpareRoomInUse room;
            delete_log(log);
        } catch (...) {
        }
        throw;
    }
}

// Claims the first free name of the plan for Model: a name is free when no
// other model of this run writes it and nothing lies there; a regular file
// that no running engine holds gives way when the plan allows (it is held
// while it is looked at, then deleted); a log of Model's own goes on.
// Nothing when the claim fails (bad_access is shown when Warn): the name
// is then no business of Model's.
std::optional<Term> claim_first_free(const Term& model, const LogPlan& plan, bool warn) {
    const std::string text = record_text(plan.header);
    const bool restorable = plan.header.deref().arity() == 2;
    for (int n = 1;; ++n) {
        const Term log = numbered_log_name(plan.stem, n);
        if (log_of_another_model(model, log)) continue;
        // A model begun again under the name of its own log goes on in it.
        if (is_log_of(model, log)) {
            facts().assertz(Term::compound(autosave_file_is_a, {model, log}));
            return log;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            switch (claim_log(log, text, restorable, warn)) {
            case LogClaim::claimed:
                note_claimed_log(model, log);
                return log;
            case LogClaim::failed:
                return std::nullopt;
            case LogClaim::taken:
                break;
            }
            // A leftover may give way: held while it is looked at, so that
            // no engine restores it meanwhile.  A log of this engine's own
            // never does, nor anything but a regular file, which is never
            // held.
            if (attempt > 0 || holds_log(log) || log_in_use_elsewhere(log) || !plan.may_replace(log) ||
                !take_leftover(log))
                break;
            if (!plan.may_replace(log)) {
                let_go_of_log(log);
                break;
            }
            delete_log(log);
        }
    }
}

}  // namespace

std::optional<Term> start_log(const Term& model, const std::string& stem, const Term& header,
                              std::function<bool(const Term& log)> may_replace) {
    const Term& m = model.deref();
    if (!m.is_atom()) return std::nullopt;
    LogPlan plan{stem, copy_term(header), std::move(may_replace)};
    waiting_claims().erase(m.as_atom().index());
    const std::optional<Term> log = claim_first_free(m, plan, false);
    if (!log) waiting_claims().emplace(m.as_atom().index(), std::move(plan));
    return log;
}

bool claim_waiting_log(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return false;
    const auto waiting = waiting_claims().find(m.as_atom().index());
    if (waiting == waiting_claims().end()) return false;
    // A copy: the claim asks the front end, whose goals may change the
    // waiting claims meanwhile.
    const LogPlan plan = waiting->second;
    if (!claim_first_free(m, plan, true)) return false;
    waiting_claims().erase(m.as_atom().index());
    return true;
}

void forget_waiting_claim(const Term& model) {
    if (model.deref().is_atom()) waiting_claims().erase(model.deref().as_atom().index());
}

bool autosave_file_is(const Term& model, const Term& file, Cont k) {
    return facts().enumerate(Term::compound(autosave_file_is_a, {model, file}), k);
}

bool translation_info(const Term& model, const Term& items, Cont k) {
    return facts().enumerate(Term::compound(translation_info_a, {model, items}), k);
}

std::optional<Term> make_auto_name(const Term& file, const Term& extension) {
    static constexpr std::string_view known[] = {".vrl", ".VRL", ".vrs", ".VRS", ".ryn",
                                                 ".RYN", ".pl",  ".PL",  ".ses", ".SES"};
    std::optional<std::string> name = text_of(file);
    const std::optional<std::string> ext = text_of(extension);
    if (!name || !ext || file.deref().is_var() || extension.deref().is_var()) return std::nullopt;
    for (std::string_view k : known) {
        if (name->ends_with(k)) {
            name->resize(name->size() - k.size());
            break;
        }
    }
    return Term::atom_from_internal(*name + *ext);
}

bool make_auto_name(const Term& file, const Term& extension, const Term& log_name) {
    const std::optional<Term> name = make_auto_name(file, extension);
    return name && unify(log_name, *name);
}

void new_autosave(const Term& model, const Term& name) {
    initialize_ring(model);
    start_new_model_log(model, name);
    facts().assertz(Term::compound(translation_info_a, {model, only_header(model)}));
}

namespace {

// Where a model's autosave stopped and why, made before its old logs
// go, so that telling it where memory has run short asks for little
// more than the spare room gives.
struct NoAutosave {
    Term file;
    Term error = memory_error();
    explicit NoAutosave(const Term& f) : file(f.deref()) {}
};

// Shows the warning unless Model has a log, with Error for the memory
// error when given.  Looking and telling take the spare room, and where
// that runs short the telling is owed; never raises.
void tell_unless_logged(const Term& model, const NoAutosave& told, const Term* error = nullptr) noexcept {
    bool logged = false;
    if (!run_on_spare_room([&] { logged = has_autosave_log(model); }, 1)) logged = false;
    if (!logged) tell_autosave_stopped(model, told.file, error ? *error : told.error);
}

// Runs `start`, which begins Model's fresh log once its old ones are gone.
// Should it raise while Model has no log, the person is told that the
// model's autosave stopped, and the error goes on.
template <class Start>
void start_told(const Term& model, const NoAutosave& told, Start start) {
    try {
        start();
    } catch (const std::bad_alloc&) {
        tell_unless_logged(model, told);
        throw;
    } catch (const EngineError& e) {
        tell_unless_logged(model, told, &e.term());
        throw;
    }
}

}  // namespace

void clear_autosave(const Term& model, const Term& file) {
    if (!top_level(model)) return;
    bool scrubbed = false;
    try {
        const NoAutosave told(file);
        start_told(model, told, [&] {
            scrub_autosave(model);
            scrubbed = true;
            start_file_log(model, file);
            // The log continues the file from here: its header's facts
            // follow on the room kept aside.
            run_on_spare_room([&] { renew_translation_info(model); });
        });
    } catch (...) {
        // The file no longer holds what the old logs continue: they go
        // even so, and the person is told that the autosave stopped.
        if (!scrubbed) {
            const SpareRoomInUse room;
            try {
                scrub_autosave(model);
                const NoAutosave told(file);
                tell_unless_logged(model, told);
            } catch (...) {
            }
        }
        throw;
    }
}

void start_file_log(const Term& model, const Term& file) {
    const std::optional<Term> stem_term = make_auto_name(file, Term::atom(""));
    if (!top_level(model) || !stem_term) return;
    const std::string stem = atomic_text(*stem_term).value_or("");
    const Term path = file.deref();
    // A log left at a name of this stem by a model of an earlier run, of
    // this very file, is out of date once the file is saved again; a log
    // of another file, or of a new model, is no business of this model.
    const auto of_this_file = [stem, path](const Term& log) {
        if (log_is_bare(log)) return true;
        const std::optional<Term> continues = log_continues(log);
        if (!continues) return identical(log, numbered_log_name(stem, 1));
        return continues->deref().is_compound(Atom("file"), 3) && identical(continues->deref().arg(0), path);
    };
    start_log(model, stem, file_header(file), of_this_file);
}

bool has_autosave_log(const Term& model) {
    const Term& m = model.deref();
    if (m.is_atom() && waiting_claims().contains(m.as_atom().index())) return true;
    TrailScope undo;
    return autosave_file_is(model, Term::var(), [] { return true; });
}

void renew_autosave(const Term& model) {
    if (!top_level(model)) return;
    forget_properties_before_load(model);
    const Term caption = Term::var();
    TrailScope undo;
    if (!caption_for(model, caption)) {
        scrub_autosave(model);
        return;
    }
    // All the fresh log is made of is made while the old logs stay, so
    // that memory running short meanwhile leaves the model its log.  Its
    // restore starts from a new model, whose properties may differ from
    // those this model kept: the header carries the difference, so that
    // the log gives the kept ones back even when no record follows.
    const std::string stem = preferences_folder() + "/" + atomic_text(caption).value_or("");
    const Term header = header_with(new_model_header(), start_from_new_model(model));
    const NoAutosave told(numbered_log_name(stem, 1));
    start_told(model, told, [&] {
        scrub_autosave(model);
        start_log(model, stem, header, log_is_bare);
        renew_translation_info(model);
    });
}

namespace {

// Every log of Model forgotten and deleted, and its held records dropped.
void scrub_logs(const Term& model) {
    if (!model.deref().is_atom()) return;
    std::vector<Term> logs;
    const Term file = Term::var();
    autosave_file_is(model, file, [&] {
        logs.push_back(file.deref());
        return false;
    });
    for (const Term& log : logs) {
        facts().retract(Term::compound(autosave_file_is_a, {model, log}));
        delete_log(log);
    }
    forget_waiting_claim(model);
    forget_held_records(model);
}

}  // namespace

void scrub_autosave(const Term& model) {
    if (top_level(model)) scrub_logs(model);
}

void forget_autosave(const Term& model) {
    // The model may have left the store already.
    scrub_logs(model);
    facts().retractall(Term::compound(translation_info_a, {model, Term::var()}));
}

void provide_autosave_logs() {
    hooks::new_autosave.fill([](const Term& model, const Term& name) { new_autosave(model, name); });
    provide_autosave_telling();
    provide_held_records();
    // Logs that hold nothing a restore gives back go with the engine.
    at_wind_up.fill([] { let_go_of_every_log(); });
    // Work a clean-up owes (records held where memory ran short, what is
    // left of a closed model, ...) is finished between goals alone: a goal
    // that waits for the front end goes on with its models and windows
    // after the goals nested in it.
    goal_ended.fill([] {
        bring_colours_up_to_date();
        if (goals_under_way() == 1) finish_owed_work();
    });
}

}  // namespace eng
