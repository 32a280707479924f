/* The yardstick of http_fetch_bench: the least a libcurl program does to receive a body
 * into memory, growing one buffer with realloc as the bytes arrive.
 *   libcurl_fetch URL SIZE [CA-FILE]
 * Exits 0 when SIZE bytes arrived. */

#include <curl/curl.h>
#include <stdlib.h>
#include <string.h>

struct Memory {
  char* data;
  size_t size;
};

static size_t Append(char* data, size_t size, size_t count, void* target) {
  struct Memory* memory = target;
  const size_t length = size * count;
  char* grown = realloc(memory->data, memory->size + length);
  if (grown == NULL) return 0;
  memcpy(grown + memory->size, data, length);
  memory->data = grown;
  memory->size += length;
  return length;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* easy = curl_easy_init();
  struct Memory memory = {NULL, 0};
  curl_easy_setopt(easy, CURLOPT_URL, argv[1]);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &memory);
  if (argc > 3) curl_easy_setopt(easy, CURLOPT_CAINFO, argv[3]);
  const CURLcode result = curl_easy_perform(easy);
  curl_easy_cleanup(easy);
  curl_global_cleanup();
  const int ok = result == CURLE_OK && memory.size == strtoull(argv[2], NULL, 10);
  free(memory.data);
  return ok ? 0 : 1;
}
