/*
 * Answers queries about what each module exports and imports from a constant table of text. The
 * two table queries walk it row by row, turn a row's text into a list of terms and pass the
 * unification to offer together with the caller's continuation. The query for meta-predicates does
 * the same with two declarations built on the spot. Nothing is kept between calls. A true result
 * from offer ends the search and false moves on to the next row, so the order of the table is the
 * order of the answers.
 */
#include "support/module_declarations.h"

#include <string_view>
#include <vector>

#include "terms/unify.h"

namespace eng {
namespace {

// One row of the table, held as literals so that the table can be constexpr; terms are made only
// when a query reaches the row. The list builders take the text as it stands, so a new row must
// keep their format: one blank between items, a slash and decimal digits at the end of each
// export, and a closing parenthesis at the end of each library item.
struct Declaration {
    // Compared as a whole atom, case included. Each name stands in one row, so a bound Module is
    // offered at most once.
    const char* module;
    // Long lists are written as adjacent literals, which the language joins with nothing between
    // them, so each piece but the last must end in a blank. Without it, arc_info/3 at the end of
    // one piece and continues/2 at the start of the next would be read as a single export named
    // arc_info/3continues with arity 2.
    const char* exports;  // Name/Arity, separated by blanks, in declared order
    // The order counts, because a query is unified with the whole list: [sp_only, library(lists)]
    // does not match a row written as library(lists) sp_only.
    const char* imports;  // module names and library(Name), in declared order
};

// clang-format off
constexpr Declaration declarations[] = {
    {"tcltk",
     "tk_main_loop/0 any_tcl_eval/3 all_ttfn_to_utf8/2",
     "library(lists) sp_only"},
    {"database",
     "my_assert/1 my_retract/1 assert_model/1 retract_model/1 retractall_model/1 query_model/1 "
     "anything_done/0 fetch_update/1 empty_tree/1 is_arc/1 connection/3 arc_type/2 arc_info/3 "
     "continues/2 is_node/1 subsystem/2 node_class/2 node_refinement/3 node_attribute/3 "
     "graphical_info/3",
     "library(lists) sp_only utility output"},
    {"text",
     "split_path_chars/4 replace_char/4 alphanumeric_only/3 starter_only/3 continuer_only/3 argify/2 "
     "expand_message/2 expand_message/3",
     "library(lists) utility sp_only"},
    {"graphics",
     "has_graphical_attribute/2 has_new_graphical_attribute/2 no_longer_has_graphical_attribute/2 "
     "has_changed_graphical_attribute/2 no_longer_has_graphical_attributes/1",
     "database utility sp_only library(lists)"},
    {"m_struct",
     "is_new_part_of/2 is_part_of/2 has_part/2 has_parts/2 have_part/2 is_new_model_class/1 "
     "is_also_part_of/2 is_root/1 is_no_longer_part_of/2 is_model_class/1 is_no_longer_model_class/1",
     "database utility library(lists)"},
    {"node",
     "has_class/2 has_new_class/2 no_longer_has_class/2 has_class_refinement/2 "
     "has_new_class_refinement/2 no_longer_has_class_refinement/2 has_model_refinement/2 "
     "has_new_model_refinement/2 no_longer_has_model_refinement/2 no_longer_has_refinements/1 "
     "has_changed_class_refinement/2 has_changed_model_refinement/2",
     "m_struct database utility library(lists)"},
    {"link",
     "is_connector/2 is_new_connector/2 is_also_connector/2 is_no_longer_connector/1 has_type/2 "
     "has_new_type/2 no_longer_has_type/2 has_changed_type/2 has_attribute/2 has_new_attribute/2 "
     "no_longer_has_attribute/2 has_changed_attribute/2 has_changed_termination/2 now_follows/2 "
     "follows/2 no_longer_follows/2 has_new_link_equivalences/2 has_link_equivalences/2 "
     "has_changed_link_equivalences/2 no_longer_has_link_equivalences/2 connects/3 initiates/2 "
     "terminates/2 equivalent_arcs/2 sequence/2 no_longer_has_connections/1",
     "database utility node graphics m_struct library(lists)"},
    {"build",
     "roots/4 properties/4 node/8 node/9 arc/9 ghosts/5 ancestor_has_enum_type/2",
     "library(lists) sp_only m_class utility"},
    {"utility",
     "wake/0 genint/2 rt_portray/1 trim_float/2 unique_name/2 unique_name/3 y_or_n/1 any_setof/3 "
     "foreach/3 wrap/3 all/3 unify_all/2 get_precedence/2 replace_in_list/4 write_with_breaks/2 "
     "export_with_breaks/2 do_writing/2 open_native/3 delall/3 append_atoms/2 append_atoms/3 "
     "merge_lists/2 merge_lists/3 split_lists/3 get_ground_part/2 generate_name/4 generate_name/5 "
     "ensure_unused/4 count_to/4",
     "database text sp_only library(lists) library(ordsets)"},
    {"ryn_gen",
     "get_term/3 make_nice_error_message/2 make_nice_error_message/3 get_host/2 appears/1 "
     "implicit_function/2 border_node/1 is_parameter/2 paramness_setup/4 is_ghost/1 ghost_link/3 "
     "find_base/2 find_ghosts/2 bowtie_section/2 find_reference/3 query/5 announce/2 "
     "substitute_in_expr/4 replace_subexps/7 replace_all_subexps/7 get_actual_size/6 "
     "get_actual_sizes/6 enum_type_ref/5 enum_type_ref/6 get_node_size/2 get_node_size/4 "
     "is_population/1 by_record/1 from_value/1 is_conditional/1 builtin_nbr_refs/2 get_all_dims/2 "
     "variable_size/1 list_links/2 get_chain/5 contains/2 contains/3 purge/3 upper/2 lower/2 mybagof/3 "
     "list_of/3 abs_path_for/2 caption_for/2 find_name_host/2 find_type/2 find_all_comps/2 "
     "draws_inside/2 is_primitive/1 is_of_sort/2 is_class_of_sort/2 sp_is/2",
     "library(lists) sp_only utility text m_class"},
    {"library",
     "ryn_save/5 ryn_merge/5",
     "library(lists) sp_only ryn_gen m_class utility text forms build"},
    {"units",
     "get_conversion/4 extract_units_root/4 default_tick_is/1 sort_units/3 standard_name/2 "
     "check_and_report_units/3 defined_as_unit/2",
     "ryn_gen"},
    {"render",
     "render/5 excrete/5 make_assignment/4 render_all/5 get_empty_list/2 refer_value/3 refer/3 "
     "make_expr/3 make_increment_expr/4 make_struct_reference/5 make_indexed_reference/4 ptr_compare/4 "
     "combine/4 make_arg_string/3 make_pointer/3 resolve_pointer/3 make_constant_list/2 "
     "get_element_ref/4 command_substitute/3 generate_all_case_entries/4 generate_data_decls/6 "
     "make_procedure_call_chars/3",
     "sp_only m_class utility ryn_gen units text library(lists)"},
    {"instance",
     "instantiate_all/2 apply_minmax/3 sum_over_dims/3 is_lookup_cond/2 path_section_for/6",
     "sp_only m_class inters ryn_gen units utility m_update library(lists) library(ordsets)"},
    {"inters",
     "final_assignment/13 make_intermediates/12 expand_library/2 expand_special_role/3 "
     "macro_expansion/2 fragment_expansion/5 function/4 promote_unit/2 wait_for_submodels/2 "
     "get_dims_from_loops/3 loops/1 inherently_bound/1 make_inds_for/4 pointer_from/2 with_capt/4",
     "library(lists) sp_only ryn_gen units utility"},
    {"language",
     "do_assign_list/5 template_type/3",
     "sp_only render m_class utility ryn_gen units text library(lists)"},
    {"compile",
     "compile/4",
     "library(ordsets) library(lists) sp_only instance inters language render m_class utility output ryn_gen "
     "m_update units text dialogue"},
    {"m_update",
     "list_evt_captions/2 get_av_pair/4 add_parameter/4 list_index_meanings/2 "
     "list_local_index_meanings/2 get_input_info/2 get_link_source_data/7 find_node_with_data/3 "
     "valid_input/3 check_unit/4 need_same_dims/2 get_submodel_interface/5 load_submodel_interface/4 "
     "load_references/2 save_references/2 link_ends/4 update_links_and_vars/1 ready_type/2 "
     "source_locn_name/2 name_from_role_texts/3 sort_for_link/4 abs_path_name/3 build_array/3 "
     "analyze_array/3 get_all_enum_types/2 get_solo_list_depth/2 delete_implicit_node/1 "
     "add_implicit_function/2 default_units/3 units_match_context/4 get_exogenous_node/2 "
     "find_all_links/2 make_node/3 one_end_in/2 new_line/5 presence_affects/2 status_affects/2 "
     "can_start/2 can_finish/3 continues_in/2 continues_from/2 add_equivalence/3 oblitterfry/1 "
     "list_cross_border_specs/2 is_top_arc/1 fast_delete/1 superfast_delete/1 do_delete/1 "
     "sever_links/2 add_new_line_between/4 change_class/3 get_disag_params/2 time_step_for/3 "
     "use_units_in/2 make_ghost/3 get_possible_start/2",
     "library(lists) sp_only units utility state ryn_gen m_class text"},
    {"code",
     "tk_interactively_parse/1 tk_code/3",
     "library(lists) sp_only ryn_gen dialogue compile state"},
    {"submodel",
     "encapsulate/3 decapsulate/3",
     "ryn_gen m_class utility library(lists)"},
    {"dialogue",
     "interactively_parse/1 test_eqn/8 check_param_usage/5",
     "library(lists) sp_only m_update ryn_gen output utility inters"},
    {"output",
     "safe_tcl_eval/2 tk_cursor_is/1 tk_callback/1 tk_append_callback/1 tk_make_desktop/2 "
     "get_file_name/5 list_matching_files/2 enable_text_editing_in/1 disable_text_editing_in/1 "
     "select_text/2 start_drawing_group/1 finish_drawing_group/1 compartment/7 channel/7 function/7 "
     "variable/7 event/7 cloud/7 submodel/13 bowtie/6 flow/6 influence/6 broken_influence/6 "
     "ghost_link/6 relation/6 text/8 shift_text/3 shift_obj/3 mark_obj/2 unmark_objs/1 zap_route/3 "
     "zap_bowtie/3 tk_add_window/9 change_title_to/3 current_edit/2 force_edit/2 "
     "get_component_from_gui/4 tk_get_group_from_gui/3 get_text/3 change_text_to/3 inject_graphics/2 "
     "translate_canvas_pl_names/2 save_canvas/4 tk_grow_canvas/2 tk_refatten/2 zoom_bits_in/5 "
     "tk_display_area/1 tk_update_ability/5 update_tk/0 tk_display_mode/1 tk_display_menu/1 "
     "tk_change_color/5 kill_featured/2 shift_images/3 clear_display/1 prepare_equation/1 "
     "create_equation/5 fill_equation/8 fill_inputs/1 fill_table/3 interact_equation/1 "
     "destroy_equation/0 tk_start_progress_dialogue/1 tk_update_infobox/2 "
     "tk_finish_progress_dialogue/0 tk_alter_model/1 tk_scrub_run/2 tk_kill_helpers/1 "
     "update_tk_variable/3 tk_clear_graph/1 handle_tk_events/0 tk_update_sim_display/3 "
     "my_file_exists/1 my_delete_file/1 tk_do_disag_dialog/4 tk_do_relation_dialog/9 "
     "tk_do_text_item_dialog/5 get_tcl_shpiel/1 tk_get_pref/2 load_tcl_program/2 check_directory/1 "
     "windowize/2 compile_c_program/4 check_exec_fns_fresh/5 load_executable/6 find_phase/4 "
     "tk_kill_window/1 tk_certain_death/1 exit_RYN/0",
     "library(lists) sp_only state text utility"},
    {"state",
     "use_temp_dir/1 use_pref_dir/1 kickoff/1 get_initial_window_size/2 create_window/2 "
     "destroy_window/1 clear_model_file/1 set_model_file/2 get_model_file/2 kill_windows/0 set_halo/3 "
     "get_halo/2 shows_model/2 depth_list_is/1 set_display_depth/3 get_display_depth/3 "
     "set_current_depth/1 get_current_depth/1 suspend_display/0 make_current/1 find_current/1 "
     "get_original_click/2 set_original_click/2 get_start_coords/2 set_start_coords/2 "
     "get_current_coords/2 set_current_coords/2 get_border_offsets/4 set_border_offsets/4 get_mode/1 "
     "set_mode/1 get_current_node/1 set_current_node/1 get_running_model/1 set_running_model/1 "
     "get_box_size/3 get_text_offset/4 set_box_size/5 get_adding_object/1 set_adding_object/1 "
     "set_highlit_obj/2 get_highlit_obj/2 forget_highlit_obj/2 initialize_phase/0 advance_phase_to/1 "
     "get_phase/1 get_line_start_obj/1 set_moving_obj/1 get_moving_obj/1 set_line_start_obj/1 "
     "get_line_finish_obj/1 set_line_finish_obj/1 get_translation/1 set_translation/1 "
     "clear_incomplete/0 add_incomplete/1 get_incomplete/1 change_style/1 get_style/1",
     "library(lists) sp_only"},
    {"backup",
     "initialize_ring/1 scrap_move/0 finish_move/2 restart_move/0 get_save_status/2 set_save_status/2 "
     "go_back/1 go_forward/1 make_auto_name/3 new_autosave/2 clear_autosave/2 check_autosave/4 "
     "scrub_autosave/1 is_toplevel/1 append_to_log/2",
     "library(lists) sp_only ryn_gen database utility state"},
    {"image",
     "get_colour/4 get_window_colour/3 get_closest_edge/4 map/6 get_inner_bound/3 get_outer_bound/4 "
     "change_shape/3 get_shape/3 set_shape/3 clear_shape/2 targets/5 inside_shape/4 near/2 "
     "get_middle/2 middle/2 crossing_point/7 make_bounding_box/5 density_for/2 draw_style_for/2 "
     "use_style_for/2 get_drawing_form/3 get_boundary_end/2 has_outer_equiv/3 connected_at/2 "
     "fits_inside/2 draws_complete/1 check_complete/1 test_complete/1 get_inclusions/3 get_overlaps/3 "
     "draws_at/3 right_section/2 find_new_box/5 line_dir_change_radius_is/1 multiple_draw/2 "
     "update_bowtie/2 get_bowtie/2 adjust_bowtie/2 adjust_kink/2 adjust_spline/2 get_caption_anchor/2 "
     "end_coords/3 update_text_position/3 make_header/2 get_end_pt/5 get_link_route/2 shape_route/4 "
     "route_link/4 route_interior_part_link/5 route_part_link/5 route_parent_child_link/5 "
     "translate_between/4 translate/3 rel_translate/3 untranslate/3 add_to_translation/3 "
     "add_boxes_to_translation/4 subtract_from_translation/3",
     "library(lists) sp_only ryn_gen state text m_class m_update"},
    {"draw",
     "cursor_is/1 callback/1 append_callback/1 enable_text_editing_in/1 disable_text_editing_in/1 "
     "select_text/2 get_component_from_gui/4 get_group_from_gui/3 get_text/3 find_relevant_windows/4 "
     "update_captions/1 reset_titles/1 update_color/1 shift_images/3 give_focus/1 has_focus/1 "
     "update_ability/5 scrub_run/2 kill_helpers/1 display_mode/1 display_menu/1 off/1 shift_marked/2 "
     "untag_all/0 move_text/2 move_group/2 move_display/2 reroute_display/1 update_link_route/1 "
     "redisplay/1 redisplay_border/1 add_window/9 redraw_window/1 delete_window/1 inject_graphics/2 "
     "translate_canvas_pl_names/2 display_area/1 save_canvas/4 expand_canvas/2 refatten_toplevels/2 "
     "adjust_toplevel_windows/2 highlight/2 normalize/1 current_edit/2 remove_old_incomplete/0 "
     "draw_rubberband/1 remove_old_rubberband/0 draw_links/4 tk_get_pref/2 exit_RYN/0 "
     "tk_equationlisting_start/2 tk_equationlisting_addsubmodel/5 tk_equationlisting_addvariable/7",
     "library(lists) sp_only state image ryn_gen output utility"},
    {"forms",
     "pick_equation/2 eqn_for/2 do_equation_dialog/2 do_disag_dialog/4 do_relation_dialog/9 "
     "do_text_item_dialog/5 get_load_file/2 get_save_file/2 get_program_file/3 get_import_file/3 "
     "start_progress_dialogue/1 finish_progress_dialogue/0 reassure_user/2",
     "library(lists) output m_update ryn_gen sp_only utility"},
    {"event",
     "get_info/4 context_find/3 get_params/2 get_triggers/2 bar_edit_menu/1 click_obj/4 click_text/4 "
     "click/3 do_colours/2 insert_variable/5 finish_old_edit/1 doubleclick_obj/3 doubleclick/2 "
     "unclick/0 embrace/2 abandon/0 abandon_eqn/0 drag/2 resize_top_win/3 adjust_display_area/2 "
     "prioritize_window/1 run_settings_tweaked/1",
     "sp_only forms m_update image draw state backup submodel ryn_gen utility library(lists) library(ordsets)"},
    {"menu",
     "undo_edit/2 redo_edit/2 menu_select/1 mode_select/1 menu_handle/3 set_box_size/5 change_size/2 "
     "change_enum_type/2 not_last_toplevel/1 off_window/2 certain_death_node/1 kill_everything/1",
     "sp_only forms m_update image draw state backup library ryn_gen utility m_class text library(lists) "
     "library(ordsets)"},
    {"input",
     "tk_make_desktop_node/1 tk_undo/2 tk_redo/2 tk_get_info/3 tk_get_params/2 tk_get_triggers/2 "
     "tk_bar_edit_menu/1 tk_click_obj/6 tk_click/4 tk_doubleclick/4 tk_unclick/2 tk_drag/2 tk_menu/3 "
     "tk_menu_select/2 tk_mode_select/1 tk_context_find/3 tk_resize_top_win/3 tk_visible/5 "
     "tk_change_enum_type/2 tk_embrace/2 tk_abandon/0 tk_abandon_eqn/0 tk_run_settings_tweaked/1 "
     "tk_off_window/2 tk_certain_death_node/1 tk_kill_everything/1 tk_set_new_size/4 tk_change_size/4 "
     "tk_do_colours/2 tcl_export_graphics/2 tk_in_days/1",
     "library(lists) backup event menu sp_only utility"},
};
// clang-format on

std::vector<std::string_view> blank_separated(std::string_view text) {
    // The items are views into the text, not copies. They stay valid after the return because the
    // callers pass string literals, which live as long as the program.
    std::vector<std::string_view> items;
    // An empty text gives no items. One blank after the last item adds nothing, since removing it
    // leaves the text empty, but two blanks in a row give an empty item between them.
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        // For the last item end is npos, and the substring then runs to the end of the text.
        items.push_back(text.substr(0, end));
        // Has to come before the prefix is removed: npos + 1 wraps to 0, so nothing would be cut
        // off and the last item would be added for ever.
        if (end == std::string_view::npos) break;
        // The blank goes with the item. In library(lists) sp_only it is found at position 14, so
        // 15 characters are removed and sp_only is left.
        text.remove_prefix(end + 1);
    }
    return items;
}

// The exports of one row as Name/Arity terms in the order of the text. For tcltk this is
// [tk_main_loop/0, any_tcl_eval/3, all_ttfn_to_utf8/2]. A name exported with two arities appears
// twice, as node/8 and node/9 do for build.
Term export_list(const Declaration& d) {
    std::vector<Term> exports;
    for (std::string_view e : blank_separated(d.exports)) {
        // Every export needs its slash. Without one this is npos, slash + 1 wraps to 0, and the
        // loop below would count the letters of the name as digits.
        const std::size_t slash = e.rfind('/');
        int64_t arity = 0;
        // Reads the arity from the left: for final_assignment/13 it goes from 0 to 1 and then to 1
        // * 10 + 3 = 13. Only decimal digits may follow the slash, as each character is taken for
        // one.
        for (char c : e.substr(slash + 1)) arity = arity * 10 + (c - '0');
        // The arity is an integer and the name an atom, so a pattern can leave either open: wake/N
        // meets wake/0 and binds N to 0.
        exports.push_back(Term::compound("/", {Term::atom_from_internal(e.substr(0, slash)), Term::integer(arity)}));
    }
    return Term::list(exports);
}

// The imports of one row in the order of the text, plain modules as atoms and libraries as
// library(Name) terms. For submodel this is [ryn_gen, m_class, utility, library(lists)].
Term import_list(const Declaration& d) {
    // The parenthesis is part of the prefix because there is also a module called library, which
    // menu imports. Tested against the bare word, that item would be cut up as if it held a name
    // in parentheses.
    constexpr std::string_view library = "library(";
    std::vector<Term> imports;
    for (std::string_view i : blank_separated(d.imports)) {
        // The name lies between the 8 characters of the prefix and the closing parenthesis.
        // library(ordsets) has 16 characters, so 16 - 8 - 1 = 7 are taken from position 8, which
        // gives ordsets.
        if (i.starts_with(library))
            imports.push_back(
                Term::compound("library", {Term::atom_from_internal(i.substr(library.size(), i.size() - library.size() - 1))}));
        else
            imports.push_back(Term::atom_from_internal(i));
    }
    return Term::list(imports);
}

}  // namespace

// With Module unbound the rows are offered in table order; with Module bound to an atom only its
// own row is. Exports may be unbound, partial or complete, but a complete list must have the
// exports in the declared order. The result is true as soon as offer returns true for some row.
bool sys_module(const Term& module, const Term& exports, Cont k) {
    for (const Declaration& d : declarations) {
        // A bound Module that is not this row's atom could not unify with it, so the row is passed
        // over without calling offer. A number or a compound term passes over every row, and the
        // query fails.
        if (!module.is_var() && !module.is_atom(Atom(d.module))) continue;
        // Both unifications go to offer as one function, so a row counts only when name and
        // exports match together. The name comes first, and the && keeps the export list from
        // being built when it does not match.
        if (offer([&] { return unify(module, Term::atom(d.module)) && unify(exports, export_list(d)); }, k))
            return true;
    }
    // Reached when no row was accepted, either because none matched or because offer returned
    // false for those that did.
    return false;
}

// Only the import list is matched; the module it belongs to is not reported. An unbound Imports is
// offered the list of each row in turn until one is accepted.
bool sys_use_module(const Term& imports, Cont k) {
    // Equal lists are not merged. tcltk and state both import library(lists) and sp_only in this
    // order, so a query for that list matches two rows and can be offered twice.
    for (const Declaration& d : declarations)
        if (offer([&] { return unify(imports, import_list(d)); }, k)) return true;
    return false;
}

// Answers from two fixed declarations, any_setof(+, :, +) and foreach(+, +, :), offered in this
// order. Both belong to predicates of arity 3 that the utility row exports, so a change of arity
// there has to be made here as well.
bool sys_meta_predicate(const Term& declaration, Cont k) {
    const Term plus = Term::atom("+");
    const Term colon = Term::atom(":");
    // This local array hides the table of the same name, so the loop below runs over these two
    // terms and not over the modules. The terms hold no variables, so matching one can bind only
    // variables of the caller's term.
    const Term declarations[] = {Term::compound("any_setof", {plus, colon, plus}),
                                 Term::compound("foreach", {plus, plus, colon})};
    // An unbound Declaration can match both terms, while foreach(A, B, C) matches only the second
    // and gets A = +, B = + and C = :.
    for (const Term& s : declarations)
        if (offer([&] { return unify(declaration, s); }, k)) return true;
    // Any other functor or arity ends here, as does a query whose matches offer did not accept.
    return false;
}

}  // namespace eng
