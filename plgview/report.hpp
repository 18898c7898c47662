// The report on a file's objects, written as text.
#pragma once

#include "plg/plg_object.hpp"
#include "plg/text_output.hpp"
#include "plgview/problems.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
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

// How many problems there are, how many of each kind (most first), and the
// first `max_listed` of them, one a line: `problems` holds the first ones,
// `counts` counts them all.
void write_problems(ReportWriter &out, std::string_view file, const std::vector<Problem> &problems,
                    const ProblemCounts &counts, std::size_t max_listed);

} // namespace plgview
