#pragma once

#include <stdexcept>
#include <string>

// One exception class per error kind; each carries the message a screen shows or the reason a
// developer needs. Screens catch exactly the kinds their routines are specified to raise.
namespace Program {

class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CryptographicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OutOfRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Program
