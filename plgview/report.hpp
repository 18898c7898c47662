// The report on a file's objects, written as text.
#pragma once

#include "plg/plg_object.hpp"
#include "plg/text_output.hpp"
#include "plgview/problems.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plgview {

// The report's text. Its lines end with a line feed alone: it is a report for
// people and for tools such as grep, not PLG text. It reaches the output in
// blocks, as it stands.
class ReportWriter {
  public:
    explicit ReportWriter(plg::TextWriter &out) : out_(out) {}
    ~ReportWriter() { flush(); }
    ReportWriter(const ReportWriter &) = delete;
    ReportWriter &operator=(const ReportWriter &) = delete;

    ReportWriter &operator<<(std::string_view text) {
        text_ += text;
        if (text_.size() >= block_size)
            flush();
        return *this;
    }
    ReportWriter &operator<<(const char *text) { return *this << std::string_view(text); }
    ReportWriter &operator<<(const std::string &text) { return *this << std::string_view(text); }
    ReportWriter &operator<<(char c) { return *this << std::string_view(&c, 1); }
    template <std::integral Integer> ReportWriter &operator<<(Integer value) {
        return *this << std::to_string(value);
    }
    void flush() {
        out_.write_bytes(text_);
        text_.clear();
    }

  private:
    static constexpr std::size_t block_size = 16 * 1024;
    plg::TextWriter &out_;
    std::string text_;
};

// What an object holds: its name and header line, its vertex and polygon
// counts, its polygon sizes, its bounding box, the surface codes of its
// polygons grouped by shading type, and its parts and which way they face.
void write_object_summary(ReportWriter &out, const plg::Object &object, const PartCounts &parts);

// "FILE:LINE: problem", the form editors jump to.
void write_problem(ReportWriter &out, std::string_view file, const Problem &problem);

// The kinds of the problems with how many there are of each, most first
// (kinds with equal counts in the order of ProblemKind); kinds without
// problems are left out.
std::vector<std::pair<ProblemKind, std::size_t>> counts_by_kind(const ProblemCounts &problems);

// "24 polygons not flat"
std::string count_words(ProblemKind kind, std::size_t count);

// "9 more problems not listed (--max-problems 1)"
std::string not_listed_words(std::size_t not_listed, std::size_t max_listed);

// How many problems there are, how many of each kind (most first), and the
// first `max_listed` of them, one a line: `problems` holds the first ones,
// `counts` counts them all.
void write_problems(ReportWriter &out, std::string_view file, const std::vector<Problem> &problems,
                    const ProblemCounts &counts, std::size_t max_listed);

} // namespace plgview
