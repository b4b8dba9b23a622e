// An SVG chart drawn into a PNG by ImageMagick, as a child process.
#include "autopilot/report_png.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace tw {

PngResult svgToPng(const std::filesystem::path& svg, const std::filesystem::path& png, std::string& error) {
  // "svg:" and "png:" name the formats, so a file name that looks like an option or another
  // format's prefix is read as a name.
  const std::string in = "svg:" + std::filesystem::absolute(svg).string();
  const std::string out = "png:" + std::filesystem::absolute(png).string();
  std::vector<std::string> args{
      "convert", "-background", "white", in, "-strip", "-define", "png:exclude-chunk=date,time", out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The converter's own chatter stays out of the run's output.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "convert", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    error = png.string() + ": cannot start ImageMagick's convert: " + std::strerror(rc);
    return PngResult::NoConverter;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      error = png.string() + ": lost ImageMagick's convert: " + std::strerror(errno);
      return PngResult::Failed;
    }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = png.string() + ": ImageMagick's convert failed on " + svg.string();
    return PngResult::Failed;
  }
  return PngResult::Drawn;
}

}  // namespace tw
