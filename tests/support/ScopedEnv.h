// Sets or removes an environment variable for the life of the object and
// puts back what was there, so that a test leaves the process as it found it.
#pragma once

#include <cstdlib>
#include <string>

class ScopedEnv {
public:
    // A null value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
        Set(value);
    }
    ~ScopedEnv() { Set(had_ ? saved_.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const char* value)
    {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string saved_;
    bool had_ = false;
};
