/*
 * Checks validators for references, e-mail addresses, lists of both, paths and numbers. They sort
 * a text into Acceptable, Intermediate for one that editing may still complete, and Invalid.
 * Checks that need the state alone go through check(), while those that need the cursor, the
 * message or the rewritten text call validate() directly. Several tests change settings such as
 * allowed emptiness, policy or range halfway, so the order of their checks matters.
 */
#include "ZrBtOrEmailValidator.h"
#include "ZrBtValidator.h"
#include "ZrDoubleGroupValidator.h"
#include "ZrDoubleValidator.h"
#include "ZrEmailValidator.h"
#include "ZrFileOrDirectoryValidator.h"
#include "ZrValidatorMatching.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace {

// Takes the input by value, because validators may rewrite it, and drops both the rewritten text
// and the cursor. Use it where the state alone counts.
QValidator::State check(const QValidator &validator, QString input)
{
    int pos = 0;
    return validator.validate(input, pos);
}

const QValidator::State Acceptable = QValidator::Acceptable;
const QValidator::State Intermediate = QValidator::Intermediate;
const QValidator::State Invalid = QValidator::Invalid;

} // namespace

TEST(ZrPatternValidators, ReferencesAndAddresses)
{
    ZrBtValidator references;
    ZrBtValidator single;
    single.setAllowMultiple(false);
    ZrEmailValidator address;
    struct Case {
        const QValidator *validator;
        const char *input;
        QValidator::State expected;
    } cases[] = {
        {&references, "BT-1", Acceptable},
        {&references, "BT-1|BT-2-3-T4", Acceptable},
        {&references, "bt-x-12-3-t4", Acceptable},
        {&references, "BT-", Intermediate},
        {&references, "BT-1|", Intermediate},
        {&references, "XY", Invalid},
        {&references, "", Intermediate},
        {&single, "BT-1", Acceptable},
        {&single, "BT-1|BT-2", Invalid},
        {&address, "anna.berg@example.de", Acceptable},
        {&address, "Anna-B_1@mail.example.org", Acceptable},
        {&address, "anna.berg@example", Intermediate},
        {&address, "anna", Intermediate},
        {&address, "anna berg@example.de", Invalid},
        {&address, "anna@example.d", Intermediate},
        {&address, "", Intermediate},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(*c.validator, c.input), c.expected) << c.input;

    references.setAllowEmpty(true);
    address.setAllowEmpty(true);
    EXPECT_EQ(check(references, ""), Acceptable);
    EXPECT_EQ(check(address, ""), Acceptable);
    // The lengths pin the patterns: a change that adds or removes a character fails here, even if
    // the table above still passes.
    EXPECT_EQ(ZrBtValidator::GetRegularExpressionPatternSingle().size(), 38);
    EXPECT_EQ(ZrBtValidator::GetRegularExpressionPatternMultiple().size(), 81);
    EXPECT_EQ(ZrEmailValidator::GetRegularExpressionPattern().size(), 49);
    EXPECT_TRUE(ZrEmailValidator::GetRegularExpression().isValid());
}

TEST(ZrPatternValidators, HostileInputsAreRatedInOnePass)
{
    const QString labels = QString("a").repeated(70) + QString(".b").repeated(2000);
    // The inputs run to about 4096 characters; a match that backtracks over the many labels could
    // take far too long on them, so the running time matters as much as the state.
    struct Case {
        QString input;
        QValidator::State expected;
    } cases[] = {
        {QString("x.").repeated(2048), Intermediate},
        {"x@" + QString("y.").repeated(2047), Invalid}, // more labels than allowed
        {"x@" + QString("y.").repeated(120), Intermediate},
        {"x@" + QString("y").repeated(4094), Invalid},
        {"x@" + labels, Invalid},
        {QString("BT-1|").repeated(800) + "BT-1", Acceptable},
    };
    ZrEmailValidator address;
    ZrBtOrEmailValidator list;
    for (const Case &c : cases) {
        if (!c.input.startsWith("BT"))
            EXPECT_EQ(check(address, c.input), c.expected) << c.input.left(20).toStdString();
        EXPECT_EQ(check(list, c.input), c.expected) << c.input.left(20).toStdString();
    }
}

TEST(ZrPatternValidators, ShortcutWithoutAtAgreesWithTheMatcher)
{
    const QRegularExpression &expression = ZrEmailValidator::GetRegularExpression();
    // The expected state is not written down: the general matcher is the reference for the e-mail
    // function. The inputs cover plain text, characters such as space, newline and an accented
    // letter, and texts with an at sign.
    const QString inputs[] = {"a", "a.b-c_D9", ".", "-", "a b", "abc\n", QString("\u00e9t\u00e9"), "x!", "a@b.cc",
                              "a@b", "@", "_"};
    for (const QString &input : inputs)
        EXPECT_EQ(ZrValidatorMatching::emailMatchState(expression, input),
                  ZrValidatorMatching::partialMatchState(expression, input))
            << input.toStdString();
}

TEST(ZrPatternValidators, ListsOfReferencesAndAddresses)
{
    ZrBtOrEmailValidator list;
    EXPECT_EQ(list.getSeparator(), ";");
    struct Case {
        const char *input;
        QValidator::State expected;
    } cases[] = {
        {"BT-1;anna@example.de", Acceptable},
        {"BT-1; anna@example.de", Invalid},
        {";;", Intermediate},
        {"BT-1;;BT-2", Acceptable},
        {"BT-1;anna@example", Intermediate},
        {"", Intermediate},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(list, c.input), c.expected) << c.input;

    // Starts as Invalid so that Acceptable can only come from the call.
    QValidator::State state = Invalid;
    EXPECT_EQ(ZrBtOrEmailValidator::GetBTsOrEMails("BT-1;;BT-2", &state), QStringList({"BT-1", "BT-2"}));
    EXPECT_EQ(state, Acceptable);
    EXPECT_TRUE(ZrBtOrEmailValidator::GetBTsOrEMails("BT-1", "", &state).isEmpty());
    EXPECT_EQ(state, Invalid);
    EXPECT_EQ(ZrBtOrEmailValidator::GetBTsOrEMail("anna@example.de", nullptr), "anna@example.de");

    EXPECT_FALSE(list.setSeparator(""));
    EXPECT_FALSE(list.setSeparator(";"));
    EXPECT_TRUE(list.setSeparator(","));
    EXPECT_EQ(check(list, "BT-1,BT-2"), Acceptable);
    ZrBtOrEmailValidator empty("", true, nullptr);
    EXPECT_TRUE(empty.getSeparator().isEmpty());
    EXPECT_EQ(check(empty, ""), Acceptable);
    EXPECT_EQ(check(empty, "BT-1"), Invalid);
}

TEST(ZrFileOrDirectoryValidatorTest, FilesAndFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("present.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    ZrFileOrDirectoryValidator files(ZrFileOrDirectoryValidator::File, nullptr);
    ZrFileOrDirectoryValidator folders(ZrFileOrDirectoryValidator::Directory, nullptr);
    struct Case {
        const ZrFileOrDirectoryValidator *validator;
        QString input;
        QValidator::State expected;
        QString message;
    } cases[] = {
        {&files, file, Acceptable, ""},
        {&files, folder.path(), Intermediate, QString("File \"%1\" not found").arg(folder.path())},
        {&files, folder.filePath("missing"), Intermediate, QString("File \"%1\" not found").arg(folder.filePath("missing"))},
        {&folders, folder.path(), Acceptable, ""},
        {&folders, file, Intermediate, QString("Directory \"%1\" not found").arg(file)},
    };
    for (const Case &c : cases) {
        QString input = c.input;
        int pos = 0;
        QString message;
        // A value that must come back unchanged, since this validator reports a message but no
        // position.
        int errorPosition = -3;
        EXPECT_EQ(c.validator->validate(input, pos, &message, &errorPosition), c.expected) << c.input.toStdString();
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(errorPosition, -3);
    }
    // Relative paths are taken against the current directory.
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process, so it is set back before the temporary
    // folder goes away.
    QDir::setCurrent(folder.path());
    EXPECT_EQ(check(files, "present.txt"), Acceptable);
    QDir::setCurrent(previous);
    EXPECT_EQ(files.getMode(), ZrFileOrDirectoryValidator::File);
}

TEST(ZrDoubleValidatorTest, OutOfRangePolicies)
{
    ZrDoubleValidator validator(nullptr);
    validator.setLocale(QLocale::c());
    validator.setRange(0, 10, 2);
    EXPECT_EQ(check(validator, "5"), Acceptable);
    EXPECT_EQ(check(validator, "11"), Intermediate);
    EXPECT_EQ(check(validator, "-1"), Invalid) << "the base refuses a sign below a non-negative bottom";
    validator.setAboveMaximumPolicy(ZrDoubleValidator::OutOfRangeInvalid);
    EXPECT_EQ(check(validator, "11"), Invalid);
    // The stricter policy applies to numbers above the top; an empty text can still grow into one
    // in range and stays Intermediate.
    EXPECT_EQ(check(validator, ""), Intermediate);

    ZrDoubleValidator below(nullptr);
    below.setLocale(QLocale::c());
    // A bottom of 5 lets a number be too small without a minus sign, which the base refuses by
    // itself when the bottom is not negative.
    below.setRange(5, 10, 2);
    EXPECT_EQ(check(below, "3"), Intermediate);
    below.setBelowMinimumPolicy(ZrDoubleValidator::OutOfRangeInvalid);
    EXPECT_EQ(check(below, "3"), Invalid);
    EXPECT_EQ(below.getBelowMinimumPolicy(), ZrDoubleValidator::OutOfRangeInvalid);
    EXPECT_EQ(below.getAboveMaximumPolicy(), ZrDoubleValidator::OutOfRangeIntermediate);
}

TEST(ZrDoubleGroupValidatorTest, GermanGroupsAndCursor)
{
    ZrDoubleGroupValidator validator;
    validator.setLocale(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char *input;
        // The cursor keeps its place behind the same digits, not the same index: "1.2345" at 6 has
        // five digits before it and becomes "12.345" at 6; "12.345" at 3 sits behind the dot with
        // two digits before it and moves to 2. A zero put before a leading comma shifts it by one,
        // so ",5" at 2 becomes "0,5" at 3.
        int pos;
        const char *output;
        int outPos;
        QValidator::State expected;
    } cases[] = {
        {"1234", 4, "1.234", 5, Acceptable},
        {"1.2345", 6, "12.345", 6, Acceptable},
        {"1234567", 7, "1.234.567", 9, Acceptable},
        {"1.2345", 1, "12.345", 1, Acceptable},
        {"12.345", 3, "12.345", 2, Acceptable},
        {",5", 2, "0,5", 3, Acceptable},
        {"-,5", 3, "-0,5", 4, Acceptable},
        {"-1234,5", 7, "-1.234,5", 8, Acceptable},
        {"1234,", 5, "1.234,", 6, Acceptable},
        {"1,2,3", 5, "1,2,3", 5, Invalid},
        {"12a", 3, "12a", 3, Invalid},
        {"", 0, "", 0, Acceptable},
    };
    for (const Case &c : cases) {
        QString input = c.input;
        int pos = c.pos;
        const QValidator::State state = validator.validate(input, pos);
        EXPECT_EQ(state, c.expected) << c.input;
        if (state != Invalid) {
            EXPECT_EQ(input, c.output) << c.input;
            EXPECT_EQ(pos, c.outPos) << c.input;
        }
    }
    validator.setRange(0, 100, 2);
    // In German notation this is a number with three decimals, one more than the range allows;
    // "150" has the right form but exceeds 100 and is Intermediate.
    EXPECT_EQ(check(validator, "1,234"), Invalid);
    EXPECT_EQ(check(validator, "1,23"), Acceptable);
    EXPECT_EQ(check(validator, "150"), Intermediate);
}
