// Probe goals over the model text reader and its record handlers.  A goal
// that takes a mode and gives the next one reads the mode as a term (copy
// or a list of Old-New pairs) and writes the next one the same way.  Where
// a relation reads from a stream, the probe goal takes the stream's text.
#include "modelfiles/model_text_reader.h"
#include "modelfiles/record_handlers.h"
#include "modelfiles/upgrade_steps.h"
#include "probe.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "text/code_stream.h"
#include "text/text_relations.h"

namespace eng::probe {
namespace {

// A handler goal F(A1..An, Target, Mode, NewMode): runs `place` with the
// mode read from the term and unifies NewMode with the mode reached.
template <class Place>
bool with_mode(const Term& g, Place&& place) {
    // The target, the mode and the new mode are the last three arguments whatever the arity, so
    // the positions are counted from the end. For node with eight arguments, n is 8: the target is
    // argument 5, the mode 6 and the new mode 7, which leaves 0 to 4 for the handler's own values.
    const unsigned n = g.arity();
    std::optional<IdMapping> mode = IdMapping::from_term(g.arg(n - 2));
    // The handler extends the mapping through a reference, so to_term() has to come after place;
    // && keeps that order. It also means that a term which is no mode fails without running the
    // handler, and that a failed handler leaves the new mode unbound here.
    return mode && place(g.arg(n - 3), *mode) && unify(g.arg(n - 1), mode->to_term());
}

// An atom stands for its own text and any other term is read as a list of codes. A term that is
// neither gives empty text and not an error, so the reader then meets a stream with nothing in it.
std::string stream_text(const Term& t) {
    if (t.is_atom()) return t.as_atom().text();
    return code_list_text(t).value_or(std::string());
}

void register_model_text_reader_probe_goals() {
    register_probe_goal("ryn_merge", 5, [](const Term& g) {
        // Argument 3 is an input that lies between two outputs: 2 receives the program version and
        // 4 the mapping.
        const std::optional<LoadResult> result = ryn_merge(g.arg(0), g.arg(1), g.arg(3));
        return result && unify(g.arg(2), result->program_version) && unify(g.arg(4), result->mapping);
    });
    // store_term(Record, Text, Target, Mode, Mapping, Deferred): the records
    // of Text follow Record.
    register_probe_goal("store_term", 6, [](const Term& g) {
        std::optional<IdMapping> mode = IdMapping::from_term(g.arg(3));
        // The last argument is a condition and not an output: it must already be the empty list,
        // and an unbound variable fails here because nothing would bind it.
        if (!mode || !g.arg(5).is_nil()) return false;
        // The reader draws on this stream, so the stream is declared first and destroyed last.
        CodeStream stream(stream_text(g.arg(1)));
        TermReader reader(stream);
        const std::optional<IdMapping> mapping = store_term(g.arg(0), reader, g.arg(2), *mode);
        // The mapping unified is the one store_term returns, not the local mode that was passed
        // in.
        return mapping && unify(g.arg(4), mapping->to_term());
    });
    register_probe_goal("read_skipping_junk", 2, [](const Term& g) {
        // Each call opens a new stream at the start of the text, so repeating the goal reads the
        // first record again and does not move on to the next.
        CodeStream stream(stream_text(g.arg(0)));
        TermReader reader(stream);
        const std::optional<Term> record = read_skipping_junk(reader);
        return record && unify(g.arg(1), *record);
    });
    // deal_with_rest(Records, Count, Target, Mode, Mapping, Again), from the
    // start of a pass: Again must be [].
    register_probe_goal("deal_with_rest", 6, [](const Term& g) {
        std::vector<Term> records;
        std::optional<IdMapping> mode = IdMapping::from_term(g.arg(3));
        // All three conditions are tested before any record is handled, so an unsuitable argument
        // leaves the model untouched. A term that is not a proper list makes the goal fail
        // quietly.
        if (!mode || !list_to_vector(g.arg(0), records) || !g.arg(5).is_nil()) return false;
        deal_with_rest(records, g.arg(2), *mode);
        // deal_with_rest updates the mode in place, so it is converted to a term only after the
        // call.
        return unify(g.arg(4), mode->to_term());
    });

    register_probe_goal("roots", 4, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) { return roots(g.arg(0), target, m); });
    });
    register_probe_goal("properties", 4, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) { return properties(g.arg(0), target, m); });
    });
    register_probe_goal("node", 8, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) {
            return node(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), target, m);
        });
    });
    // The longer form has one more argument, at position 4, which is not passed on. Argument 5
    // becomes the fifth value, so both forms reach the same handler.
    register_probe_goal("node", 9, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) {
            return node(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(5), target, m);
        });
    });
    // Six values of its own, 0 to 5, put the target at 6, the mode at 7 and the new mode at 8.
    register_probe_goal("arc", 9, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) {
            return arc(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), target, m);
        });
    });
    register_probe_goal("links", 5, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) { return links(g.arg(0), g.arg(1), target, m); });
    });
    register_probe_goal("references", 5, [](const Term& g) {
        return with_mode(g,
                         [&](const Term& target, IdMapping& m) { return references(g.arg(0), g.arg(1), target, m); });
    });
    register_probe_goal("ghosts", 5, [](const Term& g) {
        return with_mode(g, [&](const Term& target, IdMapping& m) { return ghosts(g.arg(0), g.arg(1), target, m); });
    });
    register_probe_goal("merge_enum_types", 2, [](const Term& g) {
        merge_enum_types(g.arg(0), g.arg(1));
        return true;
    });

    register_probe_relation("get_match", 3,
                            [](const Term& g, Cont k) { return get_match(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("translate_all", 3, [](const Term& g) {
        // The mapping is const because translating only looks identifiers up in it; the goal
        // therefore has no new mode to give back.
        const std::optional<IdMapping> mode = IdMapping::from_term(g.arg(1));
        if (!mode) return false;
        const std::optional<Term> news = translate_all(g.arg(0), *mode);
        return news && unify(g.arg(2), *news);
    });
    register_probe_goal("update_locals", 3, [](const Term& g) {
        const std::optional<IdMapping> mode = IdMapping::from_term(g.arg(1));
        if (!mode) return false;
        const std::optional<Term> news = update_locals(g.arg(0), *mode);
        return news && unify(g.arg(2), *news);
    });
    register_probe_goal("gen_equiv_nodes", 3, [](const Term& g) {
        const std::optional<Atom> fresh = gen_equiv_nodes(g.arg(0), g.arg(1));
        // The answer is an Old-New pair, the same form as the entries of a mode list: if the fresh
        // atom for a is b, the result is a-b.
        return fresh && unify(g.arg(2), Term::compound("-", {g.arg(0), Term(*fresh)}));
    });
    register_probe_goal("add_children", 4, [](const Term& g) {
        // The mode is the first argument here and not the last but one, so with_mode cannot be
        // used and its steps are written out: read the mode, let add_children extend it, then
        // convert it.
        std::optional<IdMapping> mode = IdMapping::from_term(g.arg(0));
        return mode && add_children(*mode, g.arg(1), g.arg(2)) && unify(g.arg(3), mode->to_term());
    });
    register_probe_relation("missing", 1, [](const Term& g, Cont k) {
        // Matches the goal's argument against the stored missing facts and passes k along, so a
        // caller can go through them one by one.
        return facts().enumerate(Term::compound("missing", {g.arg(0)}), k);
    });

    // The upgrade steps are registered one by one, so each can be run alone on a prepared model.
    // The first two need a mode and are given the atom copy, while the later ones take only the
    // goal's argument.
    register_probe_goal("adjust_to_4", 0, [](const Term&) { return adjust_to_4(Term::atom("copy")); });
    register_probe_goal("adjust_to_6", 1, [](const Term& g) { return adjust_to_6(g.arg(0), Term::atom("copy")); });
    register_probe_goal("adjust_to_8", 1, [](const Term& g) { return adjust_to_8(g.arg(0)); });
    register_probe_goal("adjust_to_8_3", 1, [](const Term& g) { return adjust_to_8_3(g.arg(0)); });
    register_probe_goal("adjust_to_8_8", 1, [](const Term& g) { return adjust_to_8_8(g.arg(0)); });
    register_probe_goal("adjust_to_9", 1, [](const Term& g) { return adjust_to_9(g.arg(0)); });
    register_probe_goal("adjust_to_9_5", 1, [](const Term& g) { return adjust_to_9_5(g.arg(0)); });
    register_probe_goal("adjust_to_9_8", 1, [](const Term& g) { return adjust_to_9_8(g.arg(0)); });
    register_probe_goal("adjust_to_10", 1, [](const Term& g) { return adjust_to_10(g.arg(0)); });
    register_probe_goal("adjust_to_10_1", 1, [](const Term& g) { return adjust_to_10_1(g.arg(0)); });
}

const ProbeArea area(&register_model_text_reader_probe_goals);

}  // namespace
}  // namespace eng::probe
