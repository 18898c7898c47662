// The Movie.BYU input as a stream of numbers: how they stand on lines does not
// matter, and a number may follow the previous one with no blank at all
// ("1702-1701", "0.0E+00-0.26E-01"), as FORTRAN column layouts write them.
#pragma once

#include "plg/numbers.hpp"
#include "plg/run_failure.hpp"
#include "plg/text_input.hpp"

#include "wickam/wickam.hpp"

#include <cstdint>
#include <string>

namespace wickam {

// What was being read, for messages: "header number 2", "vertex 17".
struct Place {
    const char *what;
    long long number;
};

class ByuInput {
  public:
    explicit ByuInput(plg::TextReader &in) : in_(in) {}

    // A decimal integer as "%d" reads one (wrapping modulo 2^64).
    std::int64_t integer(Place place) {
        start_number();
        if (auto value = plg::read_integer(in_))
            return *value;
        fail_not_a_number(place);
    }

    // A real number as "%f" reads one, rounded to single precision.
    float real(Place place) {
        start_number();
        if (auto value = plg::read_real<float>(in_))
            return *value;
        fail_not_a_number(place);
    }

  private:
    [[noreturn]] static void fail_not_a_number(Place place) {
        plg::fail(status_bad_input, "not a number in " + std::string(place.what) + ' ' +
                                        std::to_string(place.number) + '\n');
    }

    // The white space before a number is consumed here, character by
    // character, so that a long run of it never piles up in the reader's
    // buffer; what is left tells the end of the input from a stray character.
    void start_number() {
        plg::skip_space(in_);
        // The end of the input: "Early EOF!" after the lines already written.
        if (in_.at_end())
            plg::fail(status_early_end, "Early EOF!\n", plg::RunFailure::output);
    }

    plg::TextReader &in_;
};

} // namespace wickam
