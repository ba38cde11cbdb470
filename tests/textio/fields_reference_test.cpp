// The field writers and readers compared with gfortran's formatted and
// list-directed I/O on many values. The reference program is
// reference/fields_reference.f90; its path comes from the build.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "textio/fields_in.hpp"
#include "textio/fields_out.hpp"
#include "textio_test_util.hpp"

namespace {

#ifndef TEXTIO_FORTRAN_REFERENCE

// Without the reference, the fields would go unchecked while the run looks
// green: the comparison fails instead, as the browser tests do without Chromium.
TEST(AgainstGfortran, ReferenceIsBuilt) {
    FAIL() << "gfortran was not found when the build was configured, so the text fields are not compared with "
              "its formatted I/O: install it (bash scripts/setup.sh) and configure the build again";
}

#else

using namespace textio;

constexpr std::uint64_t seed = 20261212;

std::string hex(std::uint64_t bits, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(bits));
    return buf;
}
std::string hex(float v) { return hex(std::bit_cast<std::uint32_t>(v), 8); }
std::string hex(double v) { return hex(std::bit_cast<std::uint64_t>(v), 16); }

// Runs the reference program on the requests and returns its answer lines.
std::vector<std::string> ask_gfortran(const std::vector<std::string>& requests) {
    namespace fs = std::filesystem;
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path dir = fs::path(testing::TempDir()) /
                         ("textio_reference_" + test + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path in = dir / "requests.txt";
    const fs::path out = dir / "answers.txt";
    {
        std::ofstream f(in, std::ios::binary);
        for (const std::string& r : requests) f << r << '\n';
    }
    const std::string command =
        std::string("\"") + TEXTIO_FORTRAN_REFERENCE + "\" < \"" + in.string() + "\" > \"" + out.string() + "\"";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    std::vector<std::string> answers;
    std::ifstream f(out, std::ios::binary);
    for (std::string line; std::getline(f, line);) answers.push_back(line);
    fs::remove_all(dir);
    return answers;
}

// Compares our answers with gfortran's, request by request; `skip` marks the
// requests where the two differ by design. Reports the first mismatches.
void compare(const std::vector<std::string>& requests, const std::vector<std::string>& ours,
             const std::vector<bool>& skip = {}) {
    const std::vector<std::string> theirs = ask_gfortran(requests);
    ASSERT_EQ(theirs.size(), requests.size());
    int mismatches = 0;
    std::size_t compared = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!skip.empty() && skip[i]) continue;
        ++compared;
        if (ours[i] == theirs[i]) continue;
        if (++mismatches <= 20)
            ADD_FAILURE() << "request [" << requests[i] << "]\n  ours:     " << ours[i] << "\n  gfortran: " << theirs[i];
    }
    EXPECT_EQ(mismatches, 0) << "of " << compared << " compared requests";
}

// Sample values --------------------------------------------------------------

template <typename Real>
struct Bits;
template <>
struct Bits<float> {
    using type = std::uint32_t;
    static constexpr int mantissa = 24;
    static constexpr int min_exp10 = -45, max_exp10 = 38;
};
template <>
struct Bits<double> {
    using type = std::uint64_t;
    static constexpr int mantissa = 53;
    static constexpr int min_exp10 = -324, max_exp10 = 308;
};

template <typename Real>
Real random_bits(std::mt19937_64& rng) {
    return std::bit_cast<Real>(static_cast<typename Bits<Real>::type>(rng()));
}

// m * 10^e with m uniform in [1, 10) and e uniform in [lo, hi], either sign.
template <typename Real>
Real log_uniform(std::mt19937_64& rng, int lo, int hi) {
    const double m = std::uniform_real_distribution<double>(1.0, 10.0)(rng);
    const int e = std::uniform_int_distribution<int>(lo, hi)(rng);
    const Real v = static_cast<Real>(m * std::pow(10.0, e));
    return (rng() & 1) ? -v : v;
}

// An exact tie at the given binary place: I + (2j+1) / 2^places, either sign.
template <typename Real>
Real binary_tie(std::mt19937_64& rng, std::uint64_t int_lo, std::uint64_t int_hi, int places) {
    const std::uint64_t i = std::uniform_int_distribution<std::uint64_t>(int_lo, int_hi)(rng);
    const std::uint64_t odd = 2 * std::uniform_int_distribution<std::uint64_t>(0, (1u << (places - 1)) - 1)(rng) + 1;
    const Real v = static_cast<Real>(static_cast<double>(i) + std::ldexp(static_cast<double>(odd), -places));
    return (rng() & 1) ? -v : v;
}

template <typename Real>
std::vector<Real> special_values() {
    using L = std::numeric_limits<Real>;
    return {Real(0),           -Real(0),           L::infinity(), -L::infinity(), L::quiet_NaN(),
            -L::quiet_NaN(),   L::denorm_min(),    -L::denorm_min(), L::min(),    L::max(),
            -L::max(),         Real(0.5),          Real(-0.5),    Real(1),        Real(0.1)};
}

// The real nearest to 10^n and its neighbours up to 3 steps away.
template <typename Real>
void near_powers_of_ten(std::vector<Real>& out) {
    for (int n = Bits<Real>::min_exp10; n <= Bits<Real>::max_exp10; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", n);
        const Real p = std::is_same_v<Real, float> ? static_cast<Real>(std::strtof(text, nullptr))
                                                   : static_cast<Real>(std::strtod(text, nullptr));
        Real below = p, above = p;
        for (int k = 0; k < 3; ++k) {
            below = std::nextafter(below, Real(0));
            above = std::nextafter(above, std::numeric_limits<Real>::infinity());
            out.push_back(below);
            if (!std::isinf(above)) out.push_back(above);
        }
        out.push_back(p);
    }
}

// Values for an fw.d field: any bits, magnitudes around the field's range,
// exact ties at decimal d+1, and the specials.
template <typename Real>
std::vector<Real> fixed_field_values(std::mt19937_64& rng, int w, int d) {
    std::vector<Real> v = special_values<Real>();
    for (int i = 0; i < 400; ++i) v.push_back(random_bits<Real>(rng));
    for (int i = 0; i < 1500; ++i) v.push_back(log_uniform<Real>(rng, -d - 3, w - d));
    const std::uint64_t int_hi = std::min<std::uint64_t>(std::uint64_t{1} << (Bits<Real>::mantissa - d - 2),
                                                         static_cast<std::uint64_t>(std::pow(10.0, w - d - 1)));
    for (int i = 0; i < 800; ++i) v.push_back(binary_tie<Real>(rng, 0, int_hi, d + 1));
    return v;
}

// Writers -------------------------------------------------------------------

TEST(AgainstGfortran, IntegerField) {
    std::vector<std::string> requests, ours;
    for (int i = -1100; i <= 1100; ++i) {
        requests.push_back("I3 " + std::to_string(i));
        ours.push_back("[" + fmt_i(i, 3) + "]");
    }
    compare(requests, ours);
}

TEST(AgainstGfortran, FixedFieldsOfSingleReals) {
    std::mt19937_64 rng(seed);
    struct Form {
        const char* tag;
        int w, d;
    };
    std::vector<std::string> requests, ours;
    for (const Form form : {Form{"F9.2", 9, 2}, Form{"F10.3", 10, 3}, Form{"F11.4", 11, 4}}) {
        for (float v : fixed_field_values<float>(rng, form.w, form.d)) {
            requests.push_back(std::string(form.tag) + " " + hex(v));
            ours.push_back("[" + fmt_f(static_cast<double>(v), form.w, form.d) + "]");
        }
    }
    compare(requests, ours);
}

TEST(AgainstGfortran, FixedFieldsOfDoubleReals) {
    std::mt19937_64 rng(seed + 1);
    struct Form {
        const char* tag;
        int w, d;
    };
    std::vector<std::string> requests, ours;
    for (const Form form : {Form{"F15.0", 15, 0}, Form{"D10.3", 10, 3}}) {
        for (double v : fixed_field_values<double>(rng, form.w, form.d)) {
            requests.push_back(std::string(form.tag) + " " + hex(v));
            ours.push_back("[" + fmt_f(v, form.w, form.d) + "]");
        }
    }
    compare(requests, ours);
}

TEST(AgainstGfortran, ListDirectedSingleReals) {
    std::mt19937_64 rng(seed + 2);
    std::vector<float> values = special_values<float>();
    near_powers_of_ten(values);
    for (int i = 0; i < 1500; ++i) values.push_back(random_bits<float>(rng));
    for (int i = 0; i < 1500; ++i) values.push_back(log_uniform<float>(rng, -46, 38));
    // Ties at the ninth significant digit: six integer digits and four binary places.
    for (int i = 0; i < 800; ++i) values.push_back(binary_tie<float>(rng, 100000, 262143, 4));
    std::vector<std::string> requests, ours;
    for (float v : values) {
        requests.push_back("L4 " + hex(v));
        ours.push_back("[" + fmt_list_real4(v) + "]");
    }
    compare(requests, ours);
}

TEST(AgainstGfortran, ListDirectedDoubleReals) {
    std::mt19937_64 rng(seed + 3);
    std::vector<double> values = special_values<double>();
    near_powers_of_ten(values);
    for (int i = 0; i < 1500; ++i) values.push_back(random_bits<double>(rng));
    for (int i = 0; i < 1500; ++i) values.push_back(log_uniform<double>(rng, -320, 308));
    // Ties at the seventeenth significant digit: sixteen integer digits and two binary places.
    for (int i = 0; i < 800; ++i) values.push_back(binary_tie<double>(rng, 1000000000000000, 2200000000000000, 2));
    std::vector<std::string> requests, ours;
    for (double v : values) {
        requests.push_back("L8 " + hex(v));
        ours.push_back("[" + fmt_list_real8(v) + "]");
    }
    compare(requests, ours);
}

// Readers -------------------------------------------------------------------

template <typename T>
const T& pick(std::mt19937_64& rng, const std::vector<T>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng)];
}

std::string random_digits(std::mt19937_64& rng, int lo, int hi) {
    const int n = std::uniform_int_distribution<int>(lo, hi)(rng);
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}

// A well-formed real: sign, digits with or without a point, an exponent of
// any accepted form, or one of the words.
std::string random_number(std::mt19937_64& rng, int max_digits) {
    std::string s = pick(rng, std::vector<std::string>{"", "", "+", "-"});
    if (rng() % 20 == 0) {
        std::string word = pick(rng, std::vector<std::string>{"inf", "infinity", "nan"});
        for (char& c : word)
            if (rng() & 1) c = static_cast<char>(c - 'a' + 'A');
        return s + word;
    }
    std::string mantissa;
    while (mantissa.find_first_of("0123456789") == std::string::npos) {
        mantissa = random_digits(rng, 0, max_digits);
        if (rng() % 3 != 0) mantissa.insert(std::uniform_int_distribution<std::size_t>(0, mantissa.size())(rng), ".");
    }
    s += mantissa;
    switch (rng() % 4) {
        case 0:
            break;
        case 1:
            s += pick(rng, std::vector<std::string>{"+", "-"}) + random_digits(rng, 1, 2);
            break;
        default:
            s += pick(rng, std::vector<std::string>{"e", "E", "d", "D", "q", "Q"}) +
                 pick(rng, std::vector<std::string>{"", "+", "-"}) + random_digits(rng, 1, 2);
    }
    return s;
}

// Any short text over the characters that a real can hold, and blanks.
std::string random_junk(std::mt19937_64& rng, std::size_t max_length) {
    static const std::string alphabet = "0123456789.+-eEdDqQ iInNaAfFx*";
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, max_length)(rng);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
}

// Whether the text, blanks left out, has a digit between its sign and its exponent.
bool has_mantissa_digit(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != ' ') t += c;
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    for (; i < t.size() && (t[i] == '.' || (t[i] >= '0' && t[i] <= '9')); ++i)
        if (t[i] != '.') return true;
    return false;
}

// Whether the text is one of the words Inf, Infinity, NaN with blanks inside it.
bool word_with_inner_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (trimmed.find(' ') == std::string::npos) return false;
    std::string t;
    for (char c : trimmed)
        if (c != ' ') t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
    return t == "inf" || t == "infinity" || t == "nan";
}

TEST(AgainstGfortran, F10Read) {
    std::mt19937_64 rng(seed + 4);
    std::vector<std::string> requests, ours;
    std::vector<bool> skip;
    for (int i = 0; i < 4000; ++i) {
        std::string field;
        if (i % 4 == 3) {
            field = random_junk(rng, 10);
        } else {
            do field = random_number(rng, 9);
            while (field.size() > 10);
            // Blanks anywhere are ignored.
            while (field.size() < 10 && rng() % 3 == 0)
                field.insert(std::uniform_int_distribution<std::size_t>(0, field.size())(rng), " ");
        }
        const std::size_t left = std::uniform_int_distribution<std::size_t>(0, 10 - field.size())(rng);
        field = std::string(left, ' ') + field;
        field.resize(10, ' ');

        float v = -777.0f;
        const ReadReason reason = read_f10_field(field, v);
        requests.push_back("R10 " + field);
        ours.push_back(reason ? "ERR " + *reason : "OK " + hex(v));
        // gfortran reads a field without any digit before its exponent or its
        // end (".", "-", "e5") as zero; such a field is a bad value here.
        // Blanks are ignored everywhere in the field, also inside the words
        // Inf, Infinity and NaN, which gfortran refuses.
        skip.push_back((reason && !has_mantissa_digit(field)) || (!reason && word_with_inner_blanks(field)));
    }
    compare(requests, ours, skip);
}

TEST(AgainstGfortran, ListDirectedRead) {
    std::mt19937_64 rng(seed + 5);
    const std::vector<std::string> separators = {" ", "  ", ",", " , ", ", ", ";", "\t", " ;", ",,", " , ,"};
    std::vector<std::string> requests, ours;
    std::vector<bool> skip;
    for (int i = 0; i < 4000; ++i) {
        std::string line;
        bool malformed_count = false;
        bool digitless = false;
        const int tokens = std::uniform_int_distribution<int>(1, 4)(rng);
        if (rng() % 8 == 0) line += pick(rng, separators);
        for (int t = 0; t < tokens; ++t) {
            if (t > 0) line += pick(rng, separators);
            std::string token;
            switch (rng() % 10) {
                case 0:
                    token = random_digits(rng, 1, 2) + "*" + random_number(rng, 12);
                    break;
                case 1:
                    token = random_digits(rng, 1, 2) + "*";
                    break;
                case 2:
                    token = "/";
                    break;
                case 3: {
                    token = random_junk(rng, 6);
                    for (char& c : token)
                        if (c == ' ') c = '0';
                    break;
                }
                default:
                    token = random_number(rng, 14);
            }
            // A count that is not digits before an asterisk is a bad repeat
            // count here; gfortran calls it a bad real number.
            const std::size_t star = token.find('*');
            if (star != std::string::npos && token.find_first_not_of("0123456789") < star) malformed_count = true;
            if (star == 0) malformed_count = true;
            // A value with no digit before its exponent or its end is a bad
            // real number here; gfortran reads some as zero and words others differently.
            const std::string value = star == std::string::npos ? token : token.substr(star + 1);
            if (!value.empty() && value != "/" && !has_mantissa_digit(value)) digitless = true;
            line += token;
        }
        float items[2] = {-777.0f, -888.0f};
        textio_test::Lines src({line});
        const ReadReason reason = read_list_reals(src, items);
        requests.push_back("RL " + line);
        ours.push_back(reason ? "ERR " + *reason : "OK " + hex(items[0]) + " " + hex(items[1]));
        skip.push_back(reason && ((malformed_count && reason->starts_with("Bad repeat count")) ||
                                  (digitless && reason->starts_with("Bad real number"))));
    }
    compare(requests, ours, skip);
}

#endif

}  // namespace
