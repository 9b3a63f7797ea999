// The metadata of the instances of a simulation program: for each instance
// the file-level declarations of its descriptive texts (name, equation
// text, units, comment), of its enumerations and of its ghosts, and one row
// of the table nodedata, which the loaded program's support code reads.
// The rows are recorded as node_data(Row) in the order of the instances
// and taken out by make_constant_list.
//
// A row holds 14 fields in this order: the host's node identifier, the
// value type, the number of enumerations and their table, the number of
// ghost pairs and their table, the data kind, the index types followed by
// 0, the path followed by 0, the pointer id (the 1-based place of the
// instance's identifier in the used-names list), the minimum and the
// maximum, the type name, and the identifiers of the four texts (NULL for
// a missing one; in Tcl the instance's identifier follows them).
#pragma once

#include <optional>
#include <string_view>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// generate_data_decls/6 (Language, IndexTypes, Path, Instance, Used,
// Stream): writes the declarations of one instance at indent 0 (enumeration
// texts and member arrays, the enumeration table, the ghost table, the four
// texts) and records its row after every row recorded so far.  Every
// identifier is generated against the open-ended used-names list Used.
// An instance of kind internal or loss, one whose host has no class, and
// an init_function of an immigration or reproduction channel get no row:
// true, nothing written.  False, with nothing written, recorded or added to
// Used, when the instance has no parameter code, when the enumeration of
// an a(E) value cannot be read, when a submodel neither of records nor a
// population has an interpretation other than a grid, when the host's
// class has no type name, or when the instance term or the enum_types
// property is malformed.  Errors of the statement writer and of the name
// generator pass through, with nothing written.
bool generate_data_decls(Language language, const Term& index_types, const Term& path, const Term& instance,
                         const Term& used, OutputStream& stream);

// make_runtime_enum_data/6: declares the texts of the enumeration
// EnumName-Members (EnumName's first, then each member's) and the char*
// array of the member texts; gives the enumeration's entry of the
// enumeration table, [MemberCount, EnumNameTextIdentifier,
// MemberArrayIdentifier].  Identifiers are made in the order
// Name_mems_EnumName, Name_txt_EnumName, Name_txt_Member ...  Empty, having
// written nothing, for an enumeration of another shape.
std::optional<Term> make_runtime_enum_data(Language language, const Term& name, const Term& enumeration,
                                           const Term& used, OutputStream& stream);

// make_runtime_string/5: declares the text of Key (name, spec, units or
// comment) for Node under the identifier Name_Key and gives that
// identifier; gives NULL, declaring nothing, when Node has no such text or
// Key is another key.
//   name     the caption; for a creation or immigration channel the
//            caption of the element it is a part of, "/", and its caption
//   spec     the spec property, else the value property
//   units    the units property
//   comment  the description and the comment joined by a line feed, or the
//            one that is present
Term make_runtime_string(Language language, const Term& name, const Term& used, const Term& node, const Term& key,
                         OutputStream& stream);

// templatify/4: the data [char, Identifier, void, Constant] of the
// declaration of a character array holding the text, Constant the text in
// UTF-8 as a string constant of the language.  The text stays the text it
// is: 007 gives the constant "007".  Declares nothing.  A text that has no
// UTF-8 form raises the representation error of the conversion.
Term templatify(Language language, std::string_view text, const Term& identifier);

}  // namespace eng
