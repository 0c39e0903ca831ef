// platform/kit: the root of the class library's classes.
#pragma once

class TObject {
  public:
    virtual ~TObject() = default;
};
