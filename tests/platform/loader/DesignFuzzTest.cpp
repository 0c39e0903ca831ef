// The window-design loader against damaged designs: both of the program's designs,
// mutated many thousand times (flipped and dropped bytes, truncations, duplicated and
// swapped lines, stray tokens at value positions, very long lines and names), each
// either loads or fails with an Exception naming the file and a line inside it.
//
// Seeded and printing its seed. VARROWIN_FUZZ_SEED replays a run, VARROWIN_FUZZ_CASES
// sets the number of cases a design, and VARROWIN_FUZZ_CASE runs that one case alone.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/design/DesignTree.h"
#include "platform/kit/Exception.h"
#include "platform/kit/Form.h"
#include "platform/loader/DesignClasses.h"
#include "platform/loader/DesignLoader.h"
#include "tests/support/AppFixture.h"

namespace {

// ---------------------------------------------------------------------------------
// The published names of a design, read from its undamaged text

struct Published {
    // Names the bindings in FuzzForm, so a mutation that changes the class on the form's own line
    // no longer matches them and has to be reported as a failure of that line.
    std::string formClass;
    // The form itself is not listed, because Collect starts from the form's members and records
    // just what is nested in it.
    std::vector<std::pair<std::string, std::string>> fields;    // name, class
    // A handler that serves two events appears twice, once with each event, and FuzzForm makes a
    // binding for each pair.
    std::vector<std::pair<std::string, std::string>> handlers;  // name, event
};

// Every nested object's name and class, and every event's handler, in file order.
void Collect(const DesignObject& object, Published& p) {
    // The walk is depth first, with an object recorded before the objects inside it. An item that
    // is not a nested object is taken to be a property; std::get would throw
    // std::bad_variant_access for anything else.
    for (const DesignMember& m : object.members) {
        if (const auto* child = std::get_if<DesignObject>(&m.item)) {
            p.fields.emplace_back(child->name, child->className);
            Collect(*child, p);
        } else if (const auto& prop = std::get<DesignProperty>(m.item);
                   prop.name.starts_with("On")) {
            // The prefix On is the whole test for an event, so the value is read as an identifier:
            // "OnClick = Click" gives the pair Click, OnClick.
            p.handlers.emplace_back(prop.value.AsIdentifier(), prop.name);
        }
    }
}

// Parses with ReadDesignTree instead of building components, so the names are known before any
// form exists. The text has to be the undamaged one, since a parse error leaves here as an
// exception.
Published PublishedNames(const std::string& file, const std::string& text) {
    const DesignObject form = ReadDesignTree(file, text);
    Published p;
    p.formClass = form.className;
    Collect(form, p);
    return p;
}

// A form publishing exactly the fields and handlers of one undamaged design, with
// fields of the classes that design gives them.
class FuzzForm : public TForm {
  public:
    // Binds every published name first and loads last, all inside the constructor. When the load
    // throws, the object was never complete: slots_ and then the TForm base are destroyed during
    // unwinding, and the caller gets the exception with no form to clean up.
    FuzzForm(TComponent* owner, const Published& published, const std::string& file,
             const std::string& text)
        : TForm(owner) {
        DesignBindings b(published.formClass);
        for (const auto& [name, cls] : published.fields) {
            Publish(b, name, cls);
        }
        // A handler must take the arguments of its event, so the event's name picks the member
        // function. An event with yet another argument list needs a branch of its own here; left
        // to the last one, it would be bound as a plain notification and the undamaged design
        // would fail to load.
        for (const auto& [name, event] : published.handlers) {
            if (event == "OnMouseDown") {
                b.Handler(name, this, &FuzzForm::Mouse);
            } else if (event == "OnKeyDown") {
                b.Handler(name, this, &FuzzForm::Key);
            } else if (event == "OnClose") {
                b.Handler(name, this, &FuzzForm::Closing);
            } else {
                b.Handler(name, this, &FuzzForm::Notify);
            }
        }
        // The bindings describe the undamaged design while the text may be mutated, so a renamed,
        // lost or duplicated component shows up as a mismatch between the two.
        LoadDesignText(*this, file, text, b);
    }

    // The handlers do nothing. They exist for their signatures, which the loader compares with the
    // events it binds.
    void Notify(TObject*) {}
    void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
    void Key(TObject*, WORD&, TShiftState) {}
    void Closing(TObject*, TCloseAction&) {}

  private:
    // A field of the class the design gives it, from the loader's own list of classes.
    void Publish(DesignBindings& b, const std::string& name, const std::string& cls) {
        // Stays false when no class in the list has the wanted name, which is reported after the
        // loop over the classes.
        bool known = false;
        // Turns a class name from the design into a C++ type: the lambda is instantiated for each
        // class T of the loader, and the one whose name equals cls creates a pointer of type T*. A
        // class added to the loader's list therefore needs no change here.
        ForEachDesignClass([&]<class T>(const char* className) {
            if (cls == className) {
                // The field lives on the heap, so its address stays the same when slots_ grows and
                // reallocates while later fields are being published.
                auto slot = std::make_shared<T*>(nullptr);
                b.Field(name, *slot);
                slots_.push_back(slot);
                known = true;
            }
        });
        if (!known) {
            // Records the failure without leaving the constructor, so the remaining names are
            // still bound and the load still runs.
            ADD_FAILURE() << "a class the loader does not create: " << cls;
        }
    }

    // Owns the pointer variables that stand in for a form's published fields, not the components
    // they point to. shared_ptr<void> lets pointers of different types share one vector, and each
    // is still freed as the type it was made with.
    std::vector<std::shared_ptr<void>> slots_;
};

// ---------------------------------------------------------------------------------
// Mutations

using Rng = std::mt19937_64;

// Uniform in 0..n-1. With n equal to 0 the upper bound n - 1 would wrap to the largest size_t, so
// that case returns 0 without drawing. Callers that may also pick the position after the last
// element pass size + 1.
std::size_t Below(Rng& rng, std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}

// An iterator offset below n.
std::ptrdiff_t OffsetBelow(Rng& rng, std::size_t n) {
    return static_cast<std::ptrdiff_t>(Below(rng, n));
}

// Each line keeps its newline, so JoinLines gives back the same bytes: "a\nb" becomes "a\n" and
// "b". A last line without a newline is kept as it is, and empty text gives no lines at all, which
// callers must check before indexing.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
    }
    return text;
}

// Values that stand where a design puts a value: numbers at and beyond the limits,
// strings, names, sets and lists well and badly formed, symbols, nothing.
const std::vector<std::string>& ValueTokens() {
    // Built on the first call and shared afterwards. Tokens are picked by index, so adding or
    // reordering entries changes what an earlier seed and case replay. The NUL entry is given its
    // length, because a plain literal would end at that byte and become an empty string.
    static const std::vector<std::string> tokens = {"0",
                                                    "-1",
                                                    "1",
                                                    "16777215",
                                                    "16777216",
                                                    "2147483647",
                                                    "2147483648",
                                                    "-2147483648",
                                                    "-2147483649",
                                                    "999999999999",
                                                    "-999999999999",
                                                    "9999999999999",
                                                    "-",
                                                    "--1",
                                                    "1-",
                                                    "''",
                                                    "'x'",
                                                    "''''",
                                                    "'unterminated",
                                                    "'\xff\xfe'",
                                                    "'\xe3\x83'",
                                                    "True",
                                                    "False",
                                                    "true",
                                                    "alTop",
                                                    "alBottom",
                                                    "bsDialog",
                                                    "bsNone",
                                                    "clBlack",
                                                    "clBtnFace",
                                                    "fsBold",
                                                    "poScreenCenter",
                                                    "ssBoth",
                                                    "SHIFTJIS_CHARSET",
                                                    "MainMenu1",
                                                    "MM01",
                                                    "Memo1",
                                                    "Btn_Close",
                                                    "FormCreate",
                                                    "FormClose",
                                                    "OKDown",
                                                    "ImgA_MD",
                                                    "Unknown",
                                                    "a.b.c",
                                                    "_",
                                                    "[]",
                                                    "[fsBold]",
                                                    "[fsBold, fsItalic, fsUnderline, fsStrikeOut]",
                                                    "[fsBold,]",
                                                    "[,]",
                                                    "[fsBold fsItalic]",
                                                    "[",
                                                    "]",
                                                    "[biSystemMenu, biHelp]",
                                                    "[1]",
                                                    "['x']",
                                                    "()",
                                                    "('a')",
                                                    "('a' 'b')",
                                                    "('a', 'b')",
                                                    "(",
                                                    ")",
                                                    "(a)",
                                                    "=",
                                                    ":",
                                                    ",",
                                                    "object",
                                                    "end",
                                                    "",
                                                    "'pictures/picture1.bmp'",
                                                    "'about.bmp'",
                                                    "'../about.bmp'",
                                                    "'pictures/none.bmp'",
                                                    "'pictures'",
                                                    "'designs/Unit1.dfm'",
                                                    "'/etc/passwd'",
                                                    "'\\x00'",
                                                    std::string("\0", 1),
                                                    "\x7f",
                                                    "#",
                                                    "{",
                                                    "$1",
                                                    "\t",
                                                    "\r",
                                                    "\xc0"};
    return tokens;
}

// A line thousands of characters long: a name, a string, a number, or one token over
// and over.
std::string LongLine(Rng& rng) {
    // Between 1000 and 60999. It counts the repeated character in the first four forms and is the
    // least length of the repeated run in the last.
    const std::size_t n = 1000 + Below(rng, 60000);
    // Seven outcomes for five branches: the default takes 4, 5 and 6, so repeated tokens come up
    // three times in seven.
    switch (Below(rng, 7)) {
        case 0:
            return "  " + std::string(n, 'A') + " = 1\n";
        case 1:
            return "  Caption = '" + std::string(n, 'x') + "'\n";
        case 2:
            return "  Left = " + std::string(n, '9') + "\n";
        case 3:
            // Opens an object without an 'end' to match, so the objects around it are closed one
            // 'end' too early as well.
            return "  object " + std::string(n, 'N') + ": TLabel\n";
        default: {
            static const char* const repeated[] = {"[",    "(",   "'a' ", "object Memo1: TMemo ",
                                                   "end ", "x, ", "= "};
            std::string unit = repeated[Below(rng, std::size(repeated))];
            std::string line = "  Font.Style = ";
            // Adds whole units until they cover n characters: with n = 1000, the four characters
            // of "'a' " are added 250 times. Deep nesting comes from units such as "[" and "(".
            for (std::size_t i = 0; i * unit.size() < n; ++i) {
                line += unit;
            }
            return line + "\n";
        }
    }
}

// A number for an integer property: at the limits of the integer types, beyond
// them, or anywhere the design syntax allows (up to twelve characters).
std::string Number(Rng& rng) {
    static const char* const edges[] = {"0",          "-1",           "2147483647",  "-2147483648",
                                        "2147483648", "-2147483649",  "65535",       "65536",
                                        "16777216",   "999999999999", "-99999999999"};
    switch (Below(rng, 3)) {
        case 0:
            return edges[Below(rng, std::size(edges))];
        case 1:
            // Gives -2000..1999. The cast to int comes before the subtraction, which in size_t
            // would wrap instead of going negative.
            return std::to_string(static_cast<int>(Below(rng, 4000)) - 2000);
        default:
            // Both bounds are twelve characters long, the minus sign included, and both lie far
            // outside 32 bits, so most of these values overflow an int. They are drawn as int64_t
            // to hold them.
            return std::to_string(
                std::uniform_int_distribution<std::int64_t>(-99999999999, 999999999999)(rng));
    }
}

// Applies one mutation in place, chosen from ten numbers. It may run up to three times on the same
// text, so every branch has to cope with what an earlier one left, down to an empty text. A branch
// that finds nothing to work on leaves the text alone.
void Mutate(std::string& text, Rng& rng) {
    switch (Below(rng, 10)) {
        case 0: {  // flip a bit
            if (!text.empty()) {
                char& c = text[Below(rng, text.size())];
                // The shift yields an int, hence the cast back. Flipping bit 5 of 'A' (0x41) gives
                // 'a' (0x61), a change of case; flipping bit 7 leaves ASCII.
                c = static_cast<char>(c ^ (1 << Below(rng, 8)));
            }
            break;
        }
        case 1: {  // a random byte in place of one
            if (!text.empty()) {
                text[Below(rng, text.size())] = static_cast<char>(Below(rng, 256));
            }
            break;
        }
        case 2: {  // drop a few bytes
            // The position may be the end of the text, where erase removes nothing. A count
            // running past the end is cut to what is left, so 1 to 16 bytes need no further check.
            std::size_t at = Below(rng, text.size() + 1);
            text.erase(at, 1 + Below(rng, 16));
            break;
        }
        case 3:  // truncate
            // The new length is anything from 0 to the full size, so the text can become empty or
            // stay whole.
            text.resize(Below(rng, text.size() + 1));
            break;
        case 4: {  // duplicate a line, or a run of lines, somewhere
            std::vector<std::string> lines = SplitLines(text);
            if (!lines.empty()) {
                std::ptrdiff_t from = OffsetBelow(rng, lines.size());
                // The run is 1 to 8 lines and ends within the file: with 10 lines and from = 7, at
                // most 3 are taken.
                std::ptrdiff_t count =
                    1 + OffsetBelow(rng, std::min<std::size_t>(8, lines.size() - from));
                // A copy, because vector::insert must not be given a range of the vector it is
                // inserting into.
                std::vector<std::string> run(lines.begin() + from, lines.begin() + from + count);
                lines.insert(lines.begin() + OffsetBelow(rng, lines.size() + 1), run.begin(),
                             run.end());
                text = JoinLines(lines);
            }
            break;
        }
        case 5: {  // swap two lines
            std::vector<std::string> lines = SplitLines(text);
            if (lines.size() >= 2) {
                // Both draws may hit the same line, which then stays where it is. If the last line
                // had no newline, moving it up joins it to the line that follows.
                std::swap(lines[Below(rng, lines.size())], lines[Below(rng, lines.size())]);
                text = JoinLines(lines);
            }
            break;
        }
        // Two of the ten numbers lead here, so a stray token is twice as likely as any other
        // mutation.
        case 6:
        case 7: {  // a stray token at a value position
            std::vector<std::string> lines = SplitLines(text);
            std::vector<std::size_t> values;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].find(" = ") != std::string::npos) {
                    values.push_back(i);
                }
            }
            if (!values.empty()) {
                std::string& line = lines[values[Below(rng, values.size())]];
                const auto& tokens = ValueTokens();
                // Keeps everything up to and including the first " = " and replaces the rest,
                // newline included, which is why one is added: "  Left = 4" with the token "--1"
                // becomes "  Left = --1". Where a value spans several lines, the ones after the
                // first are left behind without their opening.
                line =
                    line.substr(0, line.find(" = ") + 3) + tokens[Below(rng, tokens.size())] + "\n";
                text = JoinLines(lines);
            }
            break;
        }
        case 8: {  // another number in place of a number
            std::vector<std::string> lines = SplitLines(text);
            std::vector<std::size_t> numbers;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // A line counts as a number when the character right after " = " is a digit or a
                // minus sign. The length test comes first, since a truncated text can end just
                // behind the equals sign, and the cast keeps isdigit from being given a negative
                // char.
                std::size_t at = lines[i].find(" = ");
                if (at != std::string::npos && at + 3 < lines[i].size() &&
                    (std::isdigit(static_cast<unsigned char>(lines[i][at + 3])) ||
                     lines[i][at + 3] == '-')) {
                    numbers.push_back(i);
                }
            }
            if (!numbers.empty()) {
                std::string& line = lines[numbers[Below(rng, numbers.size())]];
                line = line.substr(0, line.find(" = ") + 3) + Number(rng) + "\n";
                text = JoinLines(lines);
            }
            break;
        }
        case 9: {  // a very long line
            std::vector<std::string> lines = SplitLines(text);
            // Needs no check for an empty text: with no lines the offset is drawn below 1, and the
            // long line becomes the whole design.
            lines.insert(lines.begin() + OffsetBelow(rng, lines.size() + 1), LongLine(rng));
            text = JoinLines(lines);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------
// The check

int LineCount(const std::string& text) {
    // Counts newlines, plus one for a last line without its own: "a\nb" and "a\nb\n" both have 2
    // lines.
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    return std::max(lines, 1);  // an empty design still has its first line to blame
}

// The message's line, when it starts "<file> line <n>: "; else 0.
int MessageLine(const std::string& message, const std::string& file) {
    const std::string head = file + " line ";
    if (!message.starts_with(head)) {
        return 0;
    }
    std::size_t end = message.find(": ", head.size());
    // Rejects an empty number and one of more than nine digits. Nine digits reach 999999999, which
    // fits an int, so std::stoi below cannot throw for range.
    if (end == std::string::npos || end == head.size() || end - head.size() > 9) {
        return 0;
    }
    std::string digits = message.substr(head.size(), end - head.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::stoi(digits);
}

std::string Excerpt(const std::string& text) {
    // Long lines can make a design tens of thousands of bytes long; the cut keeps a failure
    // readable, and the seed and case rebuild the full text.
    return text.size() <= 4000 ? text : text.substr(0, 4000) + "\n[... cut]";
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    // An unset and an empty variable both give the fallback. Text that does not start with a
    // number is read as 0 by strtoull.
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

std::string ReadDesign(const std::string& file) {
    // Opened as binary so that line ends arrive unchanged. A file that cannot be opened yields an
    // empty string, which the test checks for before using it.
    std::ifstream in(std::string(VARROWIN_RESOURCE_DIR) + "/designs/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Qt's warnings about the odd sizes and fonts of damaged designs are expected; they
// are counted, not printed.
int qtMessages = 0;
void CountQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {
    ++qtMessages;
}

class DesignFuzzTest : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesignFuzzTest, EveryDamagedDesignLoadsOrFailsNamingALineOfItsFile) {
    const std::string file = GetParam();
    const std::string original = ReadDesign(file);
    ASSERT_FALSE(original.empty()) << file;
    const Published published = PublishedNames(file, original);
    // The undamaged design loads into the fuzz form: its bindings are the program's.
    { FuzzForm form(nullptr, published, file, original); }

    // The fallback is a single 32-bit draw from random_device; a seed set by hand may use all 64
    // bits.
    const std::uint64_t seed = EnvNumber("VARROWIN_FUZZ_SEED", std::random_device{}());
    const std::uint64_t cases = EnvNumber("VARROWIN_FUZZ_CASES", 2000);
    // UINT64_MAX stands for no single case. The loop still ends at cases, so replaying case 2500
    // also needs VARROWIN_FUZZ_CASES above 2500.
    const std::uint64_t only = EnvNumber("VARROWIN_FUZZ_CASE", UINT64_MAX);
    // std::endl flushes, so the seed has been written even if a later case brings the process
    // down.
    std::cout << "design fuzz of " << file << ": seed " << seed << " (VARROWIN_FUZZ_SEED)"
              << std::endl;

    QtMessageHandler previous = qInstallMessageHandler(CountQtMessage);
    int run = 0;
    int loaded = 0;
    double slowest = 0;
    std::uint64_t slowestCase = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t n = 0; n < cases; ++n) {
        if (only != UINT64_MAX && n != only) {
            continue;
        }
        ++run;
        // Each case has a generator of its own, seeded from the seed and its number, so one case
        // can be replayed without running those before it. seed_seq keeps 32 bits of each value,
        // hence the seed is passed in two halves.
        std::seed_seq seq{seed & 0xFFFFFFFFu, seed >> 32, n};
        Rng rng(seq);
        std::string text = original;
        // One to three mutations on top of each other. The count is the first draw from the
        // generator, so it is part of what a replay reproduces.
        for (std::size_t m = 1 + Below(rng, 3); m > 0; --m) {
            Mutate(text, rng);
        }
        // Taken after the mutations, so the time covers loading the form, destroying it and
        // checking the message, but not preparing the text.
        const auto t0 = std::chrono::steady_clock::now();
        std::string failure;
        try {
            FuzzForm form(nullptr, published, file, text);
            ++loaded;
        } catch (const Exception& e) {
            const int line = MessageLine(e.Message(), file);
            // The line is checked against the mutated text, not the original, since mutations add
            // and remove lines.
            if (line < 1 || line > LineCount(text)) {
                failure = "the message names no line of the design's " +
                          std::to_string(LineCount(text)) + ": " + e.Message();
            }
        } catch (const std::exception& e) {
            failure = std::string("an exception other than Exception: ") + e.what();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (seconds > slowest) {
            slowest = seconds;
            slowestCase = n;
        }
        if (!failure.empty()) {
            ADD_FAILURE() << failure << "\nreplay: VARROWIN_FUZZ_SEED=" << seed
                          << " VARROWIN_FUZZ_CASE=" << n << "\n--- design:\n"
                          << Excerpt(text);
            // Stops at the first failure but leaves just the loop, so the previous message handler
            // is still put back below.
            break;
        }
    }
    qInstallMessageHandler(previous);
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "design fuzz of " << file << ": " << run << " cases, " << loaded << " loaded, in "
              << total << " s; slowest case " << slowestCase << " in " << slowest << " s; "
              << qtMessages << " Qt warnings" << std::endl;
    // A case that takes seconds is a loader that has started to crawl.
    EXPECT_LT(slowest, 5.0) << "case " << slowestCase << " of seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignFuzzTest, ::testing::Values("Unit1.dfm", "Unit2.dfm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names in GoogleTest may hold letters, digits and underscores,
                             // so the dot has to go: "Unit1.dfm" becomes "Unit1". A further design
                             // must differ from these two in its first five characters.
                             return std::string(info.param).substr(0, 5);
                         });

}  // namespace
