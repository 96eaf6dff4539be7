// Compact text forms of parse results, so a test table can state a whole tree on one line.
//
// A statement reads KIND@line{field=value,...}, followed by [body], else[else part] and
// touch[handler] when those hold anything; statements of one list are joined by "; ". Texts
// are shown in double quotes so that a text "5" and a number 5 read differently and trailing
// spaces stay visible.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vok/node.h"
#include "vok/parser.h"
#include "vok/printing.h"

namespace vok::test {

// A program: the entry line, then the given lines (so the first given line is line 2).
inline std::string program(std::initializer_list<std::string_view> lines) {
    std::string out = "/being/";
    for (std::string_view line : lines) {
        out += '\n';
        out += line;
    }
    return out;
}

std::string dump_list(const NodeList& list);

inline std::string dump_value(const Value& v) {
    if (v.is_none()) return "none";
    if (v.is_bool()) return v.as_bool() ? "true" : "false";
    if (v.is_text()) return "\"" + v.text() + "\"";
    if (v.is_list()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.list().size(); ++i)
            out += (i ? "," : "") + dump_value(v.list()[i]);
        return out + "]";
    }
    if (v.is_dict()) {
        std::string out = "{";
        bool first = true;
        v.dict().for_each([&](const std::string& key, const Value& item) {
            out += (first ? "" : ",") + key + ":" + dump_value(item);
            first = false;
        });
        return out + "}";
    }
    if (v.is_node_list()) return "[" + dump_list(*v.node_list()) + "]";
    return printed_form(v);
}

inline std::string dump_node(const Node& node) {
    std::string out = node.type() + "@" + std::to_string(node.line());
    if (!node.fields().empty()) {
        out += "{";
        bool first = true;
        node.fields().for_each([&](const std::string& key, const Value& value) {
            out += (first ? "" : ",") + key + "=" + dump_value(value);
            first = false;
        });
        out += "}";
    }
    if (!node.body()->empty()) out += "[" + dump_list(*node.body()) + "]";
    if (!node.else_body()->empty()) out += " else[" + dump_list(*node.else_body()) + "]";
    if (node.touch()) out += " touch[" + dump_list(*node.touch()) + "]";
    return out;
}

inline std::string dump_list(const NodeList& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? "; " : "") + dump_node(*list[i]);
    return out;
}

// One diagnostic as "line: message".
inline std::string diag(int line, std::string_view message) {
    return std::to_string(line) + ": " + std::string(message);
}

// The tree of a parse that succeeded, or its diagnostics after "ERRORS ".
inline std::string dump(const ParseResult& result) {
    if (result.errors.empty())
        return result.statements ? dump_list(*result.statements) : "NO STATEMENTS";
    std::string out = "ERRORS";
    for (const Diagnostic& d : result.errors)
        out += "\n" + diag(d.line, d.message);
    return out;
}

inline std::vector<std::string> errors(const ParseResult& result) {
    std::vector<std::string> out;
    for (const Diagnostic& d : result.errors)
        out.push_back(diag(d.line, d.message));
    return out;
}

// Table runners shared by the parser tests: whole programs against their dumped trees or
// their diagnostics.
using Lines = std::vector<std::string>;

struct ProgramCase {
    std::string name;
    std::string source;
    std::string expected;  // the dumped tree
};

inline void expect_trees(const std::vector<ProgramCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dump(parse(c.source)), c.expected);
    }
}

struct FaultProgramCase {
    std::string name;
    std::string source;
    Lines expected;  // every diagnostic, as "line: message"
};

inline void expect_faults(const std::vector<FaultProgramCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult result = parse(c.source);
        EXPECT_EQ(result.statements, nullptr);
        EXPECT_EQ(errors(result), c.expected);
    }
}

inline std::string unknown(std::string_view line) {
    return compose(ERR_SIGNAL, line);
}

}  // namespace vok::test
