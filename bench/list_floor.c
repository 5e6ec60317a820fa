/* The floor that `zanorcfg list FOLDER` is measured against as a whole process: every entry of
 * the folder read with readdir, opened relative to the folder and its first 100 bytes read, one
 * line per file written. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    DIR* dir = opendir(argv[1]);
    if (!dir)
        return 1;
    const int dirFd = dirfd(dir);
    char head[100];
    for (struct dirent* entry; (entry = readdir(dir)) != NULL;) {
        if (entry->d_name[0] == '.')
            continue;
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const ssize_t n = read(fd, head, sizeof head);
        close(fd);
        printf("%zd\t%s\n", n, entry->d_name);
    }
    closedir(dir);
    return fflush(stdout) == 0 ? 0 : 1;
}
