// The open-source peers from OpenCV that the reference sheets set beside the styles:
//
//   corvella_opencv_peer RECIPE in.jpg out.png
//
// RECIPE is one of oil (xphoto's oil painting), stylize (the edge-preserving stylization),
// pencil (the pencil sketch, grey), detail (detail enhancement), cartoon (the usual recipe:
// a repeated bilateral filter, darkened where an adaptive threshold of the median-blurred grey
// finds edges) and glow (the usual soft glow: a Gaussian blur screened over the photo). Sizes grow with the picture, as the styles' do (its longer side / 1024).
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/xphoto/oilpainting.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
    double scaleOf(const cv::Mat& image) { return (double) std::max(image.cols, image.rows) / 1024.0; }

    int oddAtLeast3(double size) { return std::max(3, (int) size | 1); }

    cv::Mat oil(const cv::Mat& in)
    {
        cv::Mat out;
        cv::xphoto::oilPainting(in, out, std::max(2, (int) (4.0 * scaleOf(in))), 1);
        return out;
    }

    cv::Mat stylize(const cv::Mat& in)
    {
        cv::Mat out;
        cv::stylization(in, out, 60.0f, 0.45f);
        return out;
    }

    cv::Mat pencil(const cv::Mat& in)
    {
        cv::Mat grey, colour;
        cv::pencilSketch(in, grey, colour, 60.0f, 0.07f, 0.02f);
        return grey;
    }

    cv::Mat detail(const cv::Mat& in)
    {
        cv::Mat out;
        cv::detailEnhance(in, out, 10.0f, 0.15f);
        return out;
    }

    cv::Mat cartoon(const cv::Mat& in)
    {
        const double s = scaleOf(in);
        cv::Mat flat = in.clone(), next;
        for (int pass = 0; pass < 5; ++pass)
        {
            cv::bilateralFilter(flat, next, oddAtLeast3(9.0 * s), 9.0, 7.0 * s);
            std::swap(flat, next);
        }
        cv::Mat grey, edges;
        cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY);
        cv::medianBlur(grey, grey, oddAtLeast3(7.0 * s));
        cv::adaptiveThreshold(grey, edges, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, oddAtLeast3(9.0 * s), 2);
        cv::Mat out;
        flat.copyTo(out, edges);
        return out;
    }

    cv::Mat glow(const cv::Mat& in)
    {
        cv::Mat blurred;
        cv::GaussianBlur(in, blurred, cv::Size(0, 0), 8.0 * scaleOf(in));
        cv::Mat product;
        cv::multiply(cv::Scalar::all(255) - in, cv::Scalar::all(255) - blurred, product, 1.0 / 255.0);
        return cv::Scalar::all(255) - product;
    }

    bool runRecipe(const std::string& recipe, const cv::Mat& in, cv::Mat& out)
    {
        if (recipe == "oil") out = oil(in);
        else if (recipe == "stylize") out = stylize(in);
        else if (recipe == "pencil") out = pencil(in);
        else if (recipe == "detail") out = detail(in);
        else if (recipe == "cartoon") out = cartoon(in);
        else if (recipe == "glow") out = glow(in);
        else return false;
        return true;
    }
}

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: corvella_opencv_peer oil|stylize|pencil|detail|cartoon|glow IN OUT\n");
        return 2;
    }
    const cv::Mat in = cv::imread(argv[2], cv::IMREAD_COLOR);
    if (in.empty())
    {
        std::fprintf(stderr, "corvella_opencv_peer: cannot read %s\n", argv[2]);
        return 1;
    }
    cv::Mat out;
    if (! runRecipe(argv[1], in, out))
    {
        std::fprintf(stderr, "corvella_opencv_peer: no recipe %s\n", argv[1]);
        return 2;
    }
    if (! cv::imwrite(argv[3], out))
    {
        std::fprintf(stderr, "corvella_opencv_peer: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
