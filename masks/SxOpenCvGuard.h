#pragma once
#include <iostream>
#include <opencv2/core.hpp>

// Runs OpenCV work so that its failure is reported on the standard output and the caller
// goes on with what it has, instead of the exception ending the program. True when it ran.
template <typename Work>
bool runOpenCvGuarded(Work&& work)
{
    try
    {
        work();
        return true;
    }
    catch (const cv::Exception& e)
    {
        std::cout << "exception caught: " << e.what() << std::endl;
        return false;
    }
}
